/*
 * Turns the outcomes of a grading run into text: padded table rows, a closing count and a JUnit
 * document. Wort supplies the one wording that the row, the count and the XML's type attribute
 * share. Junit goes over the outcomes twice, first for the totals that its opening tags need, then
 * for the test cases, and passes names, findings and logs through XmlText on the way. No function
 * keeps anything between calls.
 */
#include "bericht.h"

#include <cstdio>

namespace pruefe {

const char* Wort(Urteil urteil) {
    switch (urteil) {
        case Urteil::Bestanden: return "bestanden";
        case Urteil::NichtBestanden: return "nicht bestanden";
        case Urteil::BautNicht: return "baut nicht";
        case Urteil::ZeitAbgelaufen: return "Zeit abgelaufen";
    }
    // The switch has no default, so a compiler can point out an outcome added to Urteil but not
    // here; only a value outside the enumeration gets this far.
    return "";
}

std::string Zeile(const Befund& befund, std::size_t breite) {
    // The longest word of an outcome, "nicht bestanden", is 15 characters.
    constexpr std::size_t wortbreite = 15;
    std::string zeile = befund.Name;
    // resize would also cut, hence the larger of the two widths: with breite 8, "a.cpp" gets 3
    // blanks, while a name of 12 bytes stays whole and shifts its own row. Widths count bytes, not
    // characters.
    zeile.resize(std::max(breite, zeile.size()), ' ');
    std::string wort = Wort(befund.Ergebnis);
    wort.resize(wortbreite, ' ');
    zeile += "  " + wort + "  " + befund.Angabe;
    while (!zeile.empty() && zeile.back() == ' ') zeile.pop_back();
    return zeile;
}

std::string Summe(const std::vector<Befund>& befunde) {
    // Indexed by the number of the outcome, which the loop below turns back into its word. Both
    // rely on Urteil numbering its values 0 to 3; a fifth would be counted past the end.
    int anzahl[4] = {0, 0, 0, 0};
    for (const Befund& b : befunde) ++anzahl[static_cast<int>(b.Ergebnis)];
    std::string summe = std::to_string(befunde.size()) + (befunde.size() == 1 ? " submission: " : " submissions: ");
    for (int i = 0; i < 4; ++i) {
        summe += (i == 0 ? "" : ", ") + std::to_string(anzahl[i]) + " " + Wort(static_cast<Urteil>(i));
    }
    return summe;
}

std::string XmlText(const std::string& text) {
    std::string aus;
    aus.reserve(text.size());
    // Plain char may be signed; bytes from 0x80 up would then be negative and pass for ASCII
    // below.
    const auto* b = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = b[i];
        if (c < 0x80) {
            switch (c) {
                case '&': aus += "&amp;"; break;
                case '<': aus += "&lt;"; break;
                case '>': aus += "&gt;"; break;
                case '"': aus += "&quot;"; break;
                case '\'': aus += "&apos;"; break;
                // Of the characters below 0x20, XML 1.0 allows just these three; the others may
                // not even be written as a character reference, so they cannot be kept.
                default: aus += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : static_cast<char>(c);
            }
            ++i;
            continue;
        }
        // A sequence of UTF-8: its length from the first byte, each further byte 10xxxxxx, no longer
        // form than needed, no surrogate, nothing beyond U+10FFFF and neither U+FFFE nor U+FFFF.
        const std::size_t laenge = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        // The length is held against the end before any further byte is read, so a text cut off
        // inside a character is not read beyond its end.
        bool gut = laenge != 0 && i + laenge <= n;
        std::uint32_t zeichen = laenge == 4 ? c & 0x07U : laenge == 3 ? c & 0x0FU : c & 0x1FU;
        for (std::size_t k = 1; gut && k < laenge; ++k) {
            gut = (b[i + k] & 0xC0U) == 0x80U;
            // Each further byte adds six bits. The euro sign, E2 82 AC, starts with 2, becomes
            // 0x82 and then 0x20AC, above the 0x800 that a three-byte form needs.
            zeichen = (zeichen << 6) | (b[i + k] & 0x3FU);
        }
        const std::uint32_t kleinstes = laenge == 4 ? 0x10000 : laenge == 3 ? 0x800 : 0x80;
        gut = gut && zeichen >= kleinstes && zeichen <= 0x10FFFF && !(zeichen >= 0xD800 && zeichen <= 0xDFFF) &&
              zeichen != 0xFFFE && zeichen != 0xFFFF;
        if (gut) {
            aus.append(text, i, laenge);
            i += laenge;
        } else {
            // Only one byte is given up, so reading resumes at the very next one: E2 followed by
            // "a" gives "?a", and the letter is kept.
            aus += '?';
            ++i;
        }
    }
    return aus;
}

namespace {

std::string sekunden(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", s);
    return text;
}

std::string protokoll(const Befund& b) {
    std::string text;
    for (const std::string& zeile : b.Protokoll) text += zeile + "\n";
    return XmlText(text);
}

}  // namespace

std::string Junit(const std::string& skriptname, const std::vector<Befund>& befunde) {
    int fehlschlaege = 0;
    int fehler = 0;
    double zeit = 0;
    for (const Befund& b : befunde) {
        // A crash has the outcome NichtBestanden too, so Abgestuerzt decides first and no case
        // lands in both counts. The loop below repeats this condition; if the two differ, the
        // totals no longer match the elements.
        const bool istFehler = b.Ergebnis == Urteil::BautNicht || b.Ergebnis == Urteil::ZeitAbgelaufen || b.Abgestuerzt;
        fehler += istFehler ? 1 : 0;
        fehlschlaege += !istFehler && b.Ergebnis == Urteil::NichtBestanden ? 1 : 0;
        zeit += b.Sekunden;
    }
    const std::string zahlen = " tests=\"" + std::to_string(befunde.size()) + "\" failures=\"" +
                               std::to_string(fehlschlaege) + "\" errors=\"" + std::to_string(fehler) + "\"";
    const std::string name = XmlText(skriptname);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml += "<testsuites name=\"spieltafel-pruefe\"" + zahlen + " time=\"" + sekunden(zeit) + "\">\n";
    xml += "  <testsuite name=\"" + name + "\"" + zahlen + " skipped=\"0\" time=\"" + sekunden(zeit) + "\">\n";
    for (const Befund& b : befunde) {
        xml += "    <testcase classname=\"" + name + "\" name=\"" + XmlText(b.Name) + "\" time=\"" +
               sekunden(b.Sekunden) + "\"";
        if (b.Ergebnis == Urteil::Bestanden) {
            xml += "/>\n";
            continue;
        }
        const bool istFehler = b.Ergebnis == Urteil::BautNicht || b.Ergebnis == Urteil::ZeitAbgelaufen || b.Abgestuerzt;
        const char* element = istFehler ? "error" : "failure";
        xml += ">\n      <" + std::string(element) + " type=\"" + Wort(b.Ergebnis) + "\" message=\"" +
               XmlText(b.Angabe) + "\">" + protokoll(b) + "</" + element + ">\n    </testcase>\n";
    }
    xml += "  </testsuite>\n</testsuites>\n";
    return xml;
}

}  // namespace pruefe
