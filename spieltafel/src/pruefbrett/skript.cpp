#include "skript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <spieltafel/pruefbrett.h>

#include "aufsicht.h"
#include "flaechenseite.h"

namespace spieltafel {

namespace {

struct Zeile {
    int nummer = 0;
    std::string wort;                // the step's name, e.g. "tippe" or "erwarte"
    std::vector<std::string> teile;  // the words after it
    std::string rest;                // everything after the step's name, as written
};

// Splits a line into its first word and the rest; a line of blanks or one starting with # is none.
bool zerlege(const std::string& text, int nummer, Zeile& zeile) {
    const std::size_t anfang = text.find_first_not_of(" \t\r");
    if (anfang == std::string::npos || text[anfang] == '#') {
        return false;
    }
    std::string ohneEnde = text.substr(anfang);
    while (!ohneEnde.empty() && (ohneEnde.back() == '\r' || ohneEnde.back() == ' ' || ohneEnde.back() == '\t')) {
        ohneEnde.pop_back();
    }
    std::istringstream woerter(ohneEnde);
    zeile.nummer = nummer;
    woerter >> zeile.wort;
    for (std::string wort; woerter >> wort;) {
        zeile.teile.push_back(wort);
    }
    const std::size_t nachWort = ohneEnde.find_first_of(" \t");
    zeile.rest = nachWort == std::string::npos ? std::string() : ohneEnde.substr(nachWort + 1);
    return true;
}

// The bounds of what a script may ask. A script is written by hand or recorded, so these lie far
// beyond any real one; they keep a wrong file (a device, a picture) from filling the memory, and
// every number from a step whose length or clock follows from it.
constexpr std::size_t groessteSkriptgroesse = std::size_t{4} << 20;  // 4 MiB
constexpr std::size_t laengsteZeile = 4096;
// Places and cells: far off the board, yet far from the ends of the numbers that hold them.
constexpr std::int64_t weitesterOrt = 1000000;
// A PBM picture: ten times the board each way.
constexpr int breitestesBild = 4000;
constexpr int hoechstesBild = 5000;

bool zahl(const std::string& text, double& wert) {
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size() && std::isfinite(wert) &&
           std::abs(wert) <= static_cast<double>(weitesterOrt);
}

bool ganzzahl(const std::string& text, std::int64_t& wert) {
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size();
}

// Reads the whole script into text; false with the reason when it cannot be read or is too large.
bool leseSkript(const std::string& pfad, std::string& text, std::string& grund) {
    std::FILE* datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) {
        int nummer = errno;
        // Windows refuses to open a folder as "permission denied"; the line says what it is.
        std::error_code egal;
        if (std::filesystem::is_directory(pfad, egal)) {
            nummer = EISDIR;
        }
        grund = std::string("cannot read the script: ") + std::strerror(nummer);
        return false;
    }
    char stueck[65536];
    bool gut = true;
    for (;;) {
        const std::size_t gelesen = std::fread(stueck, 1, sizeof stueck, datei);
        text.append(stueck, gelesen);
        if (text.size() > groessteSkriptgroesse) {
            grund = "the script is larger than " + std::to_string(groessteSkriptgroesse) + " bytes (4 MiB)";
            gut = false;
            break;
        }
        if (gelesen < sizeof stueck) {
            // A directory opens on some systems and fails at the first read.
            if (std::ferror(datei) != 0) {
                grund = std::string("cannot read the script: ") + std::strerror(errno);
                gut = false;
            }
            break;
        }
    }
    std::fclose(datei);
    return gut;
}

// The text after the first n words of the rest of a line (the words themselves separated by one
// blank or more).
std::string textNach(const std::string& rest, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < n; ++i) {
        pos = rest.find_first_not_of(" \t", pos);
        pos = rest.find_first_of(" \t", pos);
        if (pos == std::string::npos) {
            return {};
        }
    }
    return pos + 1 <= rest.size() ? rest.substr(pos + 1) : std::string();
}

// A plain (P1) or raw (P4) PBM file as rows of black cells; false when it cannot be read.
bool lesePbm(const std::string& pfad, int& breite, int& hoehe, std::vector<bool>& zellen) {
    std::ifstream datei(pfad, std::ios::binary);
    std::string art;
    if (!(datei >> art) || (art != "P1" && art != "P4")) {
        return false;
    }
    const auto ueberspringeKommentare = [&] {
        while (datei >> std::ws && datei.peek() == '#') {
            std::string kommentar;
            std::getline(datei, kommentar);
        }
    };
    ueberspringeKommentare();
    datei >> breite;
    ueberspringeKommentare();
    datei >> hoehe;
    if (!datei || breite <= 0 || hoehe <= 0 || breite > breitestesBild || hoehe > hoechstesBild) {
        return false;
    }
    zellen.assign(static_cast<std::size_t>(breite) * static_cast<std::size_t>(hoehe), false);
    if (art == "P1") {
        for (auto&& zelle : zellen) {
            char c = 0;
            while (datei.get(c) && c != '0' && c != '1') {
            }
            if (!datei) {
                return false;
            }
            zelle = c == '1';
        }
        return true;
    }
    datei.get();  // the one blank after the height
    const std::size_t zeilenBytes = (static_cast<std::size_t>(breite) + 7) / 8;
    std::vector<char> zeile(zeilenBytes);
    for (int y = 0; y < hoehe; ++y) {
        if (!datei.read(zeile.data(), static_cast<std::streamsize>(zeilenBytes))) {
            return false;
        }
        for (int x = 0; x < breite; ++x) {
            const auto byte = static_cast<unsigned char>(zeile[static_cast<std::size_t>(x) / 8]);
            zellen[static_cast<std::size_t>(y) * static_cast<std::size_t>(breite) + static_cast<std::size_t>(x)] =
                ((byte >> (7 - x % 8)) & 1U) != 0;
        }
    }
    return true;
}

std::string inAnfuehrung(const std::string& text) { return "\"" + text + "\""; }

class Spieler {
public:
    Spieler(std::string pfad, std::ostream& fehler, std::function<void(const std::string&)> spur, std::string* bilanz,
            std::string* endbild)
        : pfad(std::move(pfad)), fehler(fehler), spur(std::move(spur)), bilanz(bilanz), endbild(endbild) {}

    int spiele(const std::function<void(Spieltafel&)>& programm) {
        std::string inhalt;
        std::string grund;
        if (!leseSkript(pfad, inhalt, grund)) {
            fehler << pfad << ": " << grund << "\n";
            return 1;
        }
        std::vector<Zeile> zeilen;
        std::int64_t saat = 1;
        int nummer = 0;
        std::istringstream datei(inhalt);
        for (std::string text; std::getline(datei, text);) {
            Zeile zeile;
            if (text.size() > laengsteZeile) {
                zeile.nummer = ++nummer;
                melde(zeile, "the line is longer than " + std::to_string(laengsteZeile) + " characters");
                continue;
            }
            if (!zerlege(text, ++nummer, zeile)) {
                continue;
            }
            // The seed is needed before the program starts, wherever it stands.
            if (zeile.wort == "saat") {
                if (zeile.teile.size() != 1 || !ganzzahl(zeile.teile[0], saat)) {
                    melde(zeile, "cannot read \"saat " + zeile.rest + "\": the seed is one whole number");
                }
                continue;
            }
            zeilen.push_back(std::move(zeile));
        }
        Pruefbrett brett(programm, saat);
        if (spur) {
            Flaechenseite::Seite(*brett.Brett().Mal).SetzeSpur(spur);
        }
        const auto erwartungen =
            std::count_if(zeilen.begin(), zeilen.end(), [](const Zeile& z) { return z.wort == "erwarte"; });
        int gehalten = 0;
        for (std::size_t n = 0; n < zeilen.size(); ++n) {
            const Zeile& zeile = zeilen[n];
            const unsigned long long ausnahmenVorher = ZahlDerAusnahmen();
            const int fehlschlaegeVorher = fehlschlaege;
            try {
                schritt(brett, zeile);
            } catch (const std::exception& e) {
                melde(zeile, "\"" + zeile.wort + (zeile.rest.empty() ? "" : " " + zeile.rest) +
                                 "\" stopped with an exception: " + e.what() + nichtGespielt(zeilen, n));
                break;
            } catch (...) {
                melde(zeile, "\"" + zeile.wort + (zeile.rest.empty() ? "" : " " + zeile.rest) +
                                 "\" stopped with something thrown that is not a std::exception" +
                                 nichtGespielt(zeilen, n));
                break;
            }
            // The program's own report of what it threw is on standard error already; this line
            // names the step during which it happened.
            if (ZahlDerAusnahmen() != ausnahmenVorher) {
                melde(zeile, "the program threw an exception during this step (reported above)");
            }
            if (zeile.wort == "erwarte" && fehlschlaege == fehlschlaegeVorher) {
                ++gehalten;
            }
        }
        // The closing line counts every expectation of the script, also those a stopped run left
        // unplayed, so that a grading tool reads the whole result from it.
        if (bilanz != nullptr) {
            *bilanz =
                pfad + ": " + std::to_string(gehalten) + " of " + std::to_string(erwartungen) + " expectations held";
        }
        if (endbild != nullptr) {
            *endbild = brett.BildPbm();
        }
        return fehlschlaege == 0 ? 0 : 1;
    }

private:
    // What a step that stopped the run leaves unplayed.
    static std::string nichtGespielt(const std::vector<Zeile>& zeilen, std::size_t n) {
        if (n + 1 == zeilen.size()) {
            return "";
        }
        const std::size_t rest = zeilen.size() - n - 1;
        const std::string ab = std::to_string(zeilen[n + 1].nummer);
        return rest == 1 ? "; the step after it (line " + ab + ") was not run"
                         : "; the " + std::to_string(rest) + " steps after it (from line " + ab + " on) were not run";
    }

    void melde(const Zeile& zeile, const std::string& text) {
        fehler << pfad << ":" << zeile.nummer << ": " << text << "\n";
        ++fehlschlaege;
    }

    // The place named by words n and n + 1 of the line.
    bool ort(const Zeile& zeile, std::size_t n, Ort& o) {
        double x = 0;
        double y = 0;
        if (zeile.teile.size() < n + 2 || !zahl(zeile.teile[n], x) || !zahl(zeile.teile[n + 1], y)) {
            melde(zeile, "cannot read \"" + zeile.wort + " " + zeile.rest +
                             "\": a place is two numbers, x and y, each from -1000000 to 1000000");
            return false;
        }
        o = imFenster ? Ort::Fenster(x, y) : Ort::Brett(x, y);
        return true;
    }

    bool zelle(const Zeile& zeile, std::size_t n, std::int64_t& x, std::int64_t& y) {
        if (zeile.teile.size() < n + 2 || !ganzzahl(zeile.teile[n], x) || !ganzzahl(zeile.teile[n + 1], y) ||
            x < -weitesterOrt || x > weitesterOrt || y < -weitesterOrt || y > weitesterOrt) {
            melde(zeile, "cannot read \"" + zeile.wort + " " + zeile.rest +
                             "\": a cell is two whole numbers, x and y, each from -1000000 to 1000000");
            return false;
        }
        return true;
    }

    bool taste(const Zeile& zeile, std::size_t n, Maustaste& t) {
        if (zeile.teile.size() <= n || zeile.teile[n] == "links") {
            t = Maustaste::Links;
        } else if (zeile.teile[n] == "rechts") {
            t = Maustaste::Rechts;
        } else if (zeile.teile[n] == "mitte") {
            t = Maustaste::Mitte;
        } else {
            melde(zeile, "unknown button \"" + zeile.teile[n] + "\": links, rechts or mitte");
            return false;
        }
        return true;
    }

    void schritt(Pruefbrett& brett, const Zeile& z) {
        const std::string& w = z.wort;
        Ort o;
        Maustaste t = Maustaste::Links;
        std::int64_t zahlwert = 0;
        if (schrittNachNamen(brett, z)) {
            return;
        }
        if (w == "koordinaten" && z.teile.size() == 1 && (z.teile[0] == "brett" || z.teile[0] == "fenster")) {
            imFenster = z.teile[0] == "fenster";
        } else if (w == "warte") {
            if (z.teile.size() != 1 || !ganzzahl(z.teile[0], zahlwert) || zahlwert < 0 ||
                zahlwert > Pruefbrett::LaengsterSchritt) {
                melde(z, "cannot read \"warte " + z.rest + "\": a wait is a whole number of milliseconds from 0 to " +
                             std::to_string(Pruefbrett::LaengsterSchritt) + " (one hour)");
            } else {
                brett.Vergehen(zahlwert);
            }
        } else if (w == "druecke" || w == "lasse-los" || w == "tippe") {
            if (ort(z, 0, o) && taste(z, 2, t)) {
                if (w == "druecke") brett.Druecke(o, t);
                if (w == "lasse-los") brett.LasseLos(o, t);
                if (w == "tippe") brett.Tippe(o, t);
            }
        } else if (w == "bewege") {
            if (ort(z, 0, o)) brett.Bewege(o);
        } else if (w == "ziehe") {
            std::vector<Ort> weg;
            for (std::size_t n = 0; n + 1 < z.teile.size() && ort(z, n, o); n += 2) weg.push_back(o);
            if (weg.size() * 2 != z.teile.size() || weg.size() < 2) {
                melde(z, "cannot read \"ziehe " + z.rest + "\": a drag is two places or more, x and y each");
            } else {
                brett.Ziehe(weg);
            }
        } else if (w == "rad" && z.teile.size() == 1 && ganzzahl(z.teile[0], zahlwert)) {
            brett.Rad(static_cast<int>(std::clamp<std::int64_t>(zahlwert, -1000, 1000)));
        } else if ((w == "taste" || w == "taste-runter" || w == "taste-hoch") && z.teile.size() <= 1) {
            const std::string name = z.teile.empty() ? std::string() : z.teile[0];
            if (w == "taste") brett.Taste(name);
            if (w == "taste-runter") brett.TasteRunter(name);
            if (w == "taste-hoch") brett.TasteHoch(name);
        } else if (w == "taste-halte" && z.teile.size() == 1) {
            Flaechenseite::Seite(*brett.Brett().Mal).HalteTaste(z.teile[0], true);
        } else if (w == "pause") {
            pause(brett, z);
        } else if (w == "zoomfeld") {
            brett.AendereZoomfeld(z.rest);
        } else if (w == "erwarte" && !z.teile.empty()) {
            erwarte(brett, z);
        } else {
            melde(z, "cannot read \"" + w + (z.rest.empty() ? "" : " " + z.rest) + "\": unknown step");
        }
    }

    // "pause N [M]": where a recording says the game stood, the program function waiting in its N-th
    // Pause and the receivers having begun M (none when not given). A replay of the recorded
    // program meets it by itself, as the clock is the same; another program, one that pauses
    // otherwise, gets the steps at their times all the same, as from a script written by hand. Only
    // the trace tells where a replay first left the recorded course.
    void pause(Pruefbrett& brett, const Zeile& z) {
        std::int64_t programm = 0;
        std::int64_t empfaenger = 0;
        if (z.teile.empty() || z.teile.size() > 2 || !ganzzahl(z.teile[0], programm) || programm < 0 ||
            (z.teile.size() == 2 && (!ganzzahl(z.teile[1], empfaenger) || empfaenger < 0))) {
            melde(z, "cannot read \"pause " + z.rest +
                         "\": the Pauses begun, of the program function and of its receivers (0 when left out)");
            return;
        }
        const std::int64_t istProgramm = brett.Pausen();
        const std::int64_t istEmpfaenger = brett.PausenDerEmpfaenger();
        if (spur && !abgewichen && (istProgramm != programm || istEmpfaenger != empfaenger)) {
            abgewichen = true;
            spur(pfad + ":" + std::to_string(z.nummer) + ": recorded where the program function had begun " +
                 std::to_string(programm) + " Pauses and its receivers " + std::to_string(empfaenger) +
                 ", replayed where they have begun " + std::to_string(istProgramm) + " and " +
                 std::to_string(istEmpfaenger) + ": from here on the replay may differ from the recorded game");
        }
    }

    void erwarte(Pruefbrett& brett, const Zeile& z) {
        const std::string& was = z.teile[0];
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (erwarteUeberall(brett, z)) {
            return;
        }
        if (was == "text") {
            if (!zelle(z, 1, x, y)) return;
            const std::string soll = textNach(z.rest, 3);
            const std::string ist = brett.LeseText(x, y);
            if (ist != soll) {
                melde(z, "expected the text " + inAnfuehrung(soll) + " at " + std::to_string(x) + "," +
                             std::to_string(y) + ", the board shows " + inAnfuehrung(ist));
            }
        } else if (was == "schwarz" || was == "weiss") {
            if (!zelle(z, 1, x, y)) return;
            if (brett.Schwarz(x, y) != (was == "schwarz")) {
                melde(z, "expected cell " + std::to_string(x) + "," + std::to_string(y) + " to be " +
                             (was == "schwarz" ? "black" : "white") + ", it is not");
            }
        } else if (was == "bild") {
            if (!zelle(z, 1, x, y)) return;
            std::string datei = textNach(z.rest, 3);
            // The script's folder by the system's own rules: on Windows a backslash parts a path too.
            if (!datei.empty() && std::filesystem::path(datei).is_relative()) {
                datei = (std::filesystem::path(pfad).parent_path() / datei).string();
            }
            int breite = 0;
            int hoehe = 0;
            std::vector<bool> zellen;
            if (!lesePbm(datei, breite, hoehe, zellen)) {
                melde(z, "cannot read the picture " + inAnfuehrung(datei) +
                             " (a PBM file, P1 or P4, at most 4000 by 5000 cells)");
                return;
            }
            int anders = 0;
            std::string erste;
            for (int j = 0; j < hoehe; ++j) {
                for (int i = 0; i < breite; ++i) {
                    const bool soll = zellen[static_cast<std::size_t>(j) * static_cast<std::size_t>(breite) +
                                             static_cast<std::size_t>(i)];
                    if (brett.Schwarz(x + i, y + j) != soll && anders++ == 0) {
                        erste = std::to_string(x + i) + "," + std::to_string(y + j) + " should be " +
                                (soll ? "black" : "white");
                    }
                }
            }
            if (anders > 0) {
                melde(z, "the board differs from " + inAnfuehrung(datei) + " in " + std::to_string(anders) +
                             " cells, first " + erste);
            }
        } else if (was == "ausgabe") {
            const std::string soll = textNach(z.rest, 1);
            const std::vector<std::string> zeilen = brett.Ausgabe();
            if (std::find(zeilen.begin(), zeilen.end(), soll) == zeilen.end()) {
                melde(z, "expected a line " + inAnfuehrung(soll) + " on standard output, there was none" +
                             (zeilen.empty() ? "" : " (the last: " + inAnfuehrung(zeilen.back()) + ")"));
            }
        } else if (was == "uhr" || was == "titel" || was == "zoom") {
            const std::string soll = textNach(z.rest, 1);
            const std::string ist = was == "uhr"     ? brett.Zeitanzeige()
                                    : was == "titel" ? brett.Titel()
                                                     : brett.Zoomtext();
            const char* name = was == "uhr" ? "the stopwatch" : was == "titel" ? "the title" : "the zoom field";
            if (ist != soll) {
                melde(z, std::string("expected ") + name + " to show " + inAnfuehrung(soll) + ", it shows " +
                             inAnfuehrung(ist));
            }
        } else {
            melde(z, "unknown expectation \"" + was +
                         "\": text, schwarz, weiss, bild, ausgabe, uhr, titel, zoom, "
                         "\"text irgendwo\", \"kein text irgendwo\", figuren or NAME bei");
        }
    }

    // ---- Steps that do not depend on where a program put its figures ----------------------------

    // The registration named in a step, or a failed line saying why there is none.
    std::optional<Figurangabe> benannt(Pruefbrett& brett, const Zeile& z, const std::string& name) {
        try {
            return brett.Figur(name);
        } catch (const std::invalid_argument& e) {
            melde(z, "\"" + z.wort + " " + z.rest + "\": " + e.what());
            return std::nullopt;
        }
    }

    // A figure's position to move it to, in board cells whatever "koordinaten" says: it is the
    // figure's own X and Y that the step names.
    bool ziel(const Zeile& z, std::size_t n, std::int64_t& x, std::int64_t& y) { return zelle(z, n, x, y); }

    // "tippe auf NAME", "ziehe NAME nach X Y", "ziehe NAME auf NAME2": false for every other step.
    bool schrittNachNamen(Pruefbrett& brett, const Zeile& z) {
        const std::vector<std::string>& t = z.teile;
        std::int64_t x = 0;
        std::int64_t y = 0;
        if (z.wort == "tippe" && t.size() == 2 && t[0] == "auf") {
            if (benannt(brett, z, t[1])) brett.TippeAuf(t[1]);
        } else if (z.wort == "ziehe" && t.size() == 4 && t[1] == "nach") {
            if (ziel(z, 2, x, y) && benannt(brett, z, t[0])) brett.ZieheNach(t[0], x, y);
        } else if (z.wort == "ziehe" && t.size() == 3 && t[1] == "auf") {
            if (benannt(brett, z, t[0]) && benannt(brett, z, t[2])) brett.ZieheAuf(t[0], t[2]);
        } else {
            return false;
        }
        return true;
    }

    // The expectations whose words after the first are a text of any kind: "erwarte titel bei 1 2"
    // expects the title "bei 1 2", not a figure named "titel".
    static bool freierText(const std::string& was) {
        return was == "ausgabe" || was == "uhr" || was == "titel" || was == "zoom";
    }

    // "erwarte [kein] text irgendwo TEXT", "erwarte figuren ART N", "erwarte NAME bei X Y": false
    // for every other expectation.
    bool erwarteUeberall(Pruefbrett& brett, const Zeile& z) {
        const std::vector<std::string>& t = z.teile;
        if (t.size() >= 2 && t[0] == "text" && t[1] == "irgendwo") {
            erwarteTextIrgendwo(brett, z, textNach(z.rest, 2), true);
        } else if (t.size() >= 3 && t[0] == "kein" && t[1] == "text" && t[2] == "irgendwo") {
            erwarteTextIrgendwo(brett, z, textNach(z.rest, 3), false);
        } else if (t.size() == 4 && t[1] == "bei" && !freierText(t[0])) {
            std::int64_t x = 0;
            std::int64_t y = 0;
            if (!ziel(z, 2, x, y)) return true;
            if (const std::optional<Figurangabe> f = benannt(brett, z, t[0]); f && (f->X != x || f->Y != y)) {
                melde(z, "expected \"" + t[0] + "\" at " + std::to_string(x) + "," + std::to_string(y) + ", it is at " +
                             std::to_string(f->X) + "," + std::to_string(f->Y));
            }
        } else if (t[0] == "figuren") {
            erwarteFiguren(brett, z);
        } else {
            return false;
        }
        return true;
    }

    void erwarteTextIrgendwo(Pruefbrett& brett, const Zeile& z, const std::string& text, bool soll) {
        if (text.empty()) {
            melde(z, "cannot read \"erwarte " + z.rest + "\": the text to look for is missing");
            return;
        }
        const std::optional<Brettstelle> ort = brett.FindeText(text);
        const bool imTitel = brett.Titel().find(text) != std::string::npos;
        if (soll && !ort && !imTitel) {
            // What the board shows instead: the texts the program put on it, and the title.
            std::string gesehen;
            int n = 0;
            for (const Figurangabe& f : brett.Figuren()) {
                if (f.Art == "text" && !f.Inhalt.empty() && n++ < 5) gesehen += inAnfuehrung(f.Inhalt) + ", ";
            }
            melde(z, "expected the text " + inAnfuehrung(text) +
                         " somewhere on the board or in the title, it is nowhere (the board's texts: " +
                         (gesehen.empty() ? "none, " : gesehen) + "the title: " + inAnfuehrung(brett.Titel()) + ")");
        } else if (!soll && ort) {
            melde(z, "expected no text " + inAnfuehrung(text) + " anywhere, the board shows it at " +
                         std::to_string(ort->X) + "," + std::to_string(ort->Y));
        } else if (!soll && imTitel) {
            melde(z, "expected no text " + inAnfuehrung(text) + " anywhere, the title shows " +
                         inAnfuehrung(brett.Titel()));
        }
    }

    void erwarteFiguren(Pruefbrett& brett, const Zeile& z) {
        const std::vector<std::string>& arten = Pruefbrett::Figurarten();
        std::int64_t soll = 0;
        if (z.teile.size() != 3 || std::find(arten.begin(), arten.end(), z.teile[1]) == arten.end() ||
            !ganzzahl(z.teile[2], soll) || soll < 0) {
            std::string liste;
            for (std::size_t n = 0; n < arten.size(); ++n)
                liste += (n == 0 ? "" : n + 1 == arten.size() ? " or " : ", ") + arten[n];
            melde(z, "cannot read \"erwarte " + z.rest + "\": figuren, a kind (" + liste + ") and a count from 0 on");
            return;
        }
        const std::vector<Figurangabe> figuren = brett.Figuren();
        const auto ist =
            std::count_if(figuren.begin(), figuren.end(), [&](const Figurangabe& f) { return f.Art == z.teile[1]; });
        if (ist != soll) {
            melde(z, "expected " + std::to_string(soll) + " figures of the kind " + z.teile[1] + ", the board has " +
                         std::to_string(ist));
        }
    }

    std::string pfad;
    std::ostream& fehler;
    std::function<void(const std::string&)> spur;
    std::string* bilanz = nullptr;
    std::string* endbild = nullptr;
    bool imFenster = false;
    bool abgewichen = false;
    int fehlschlaege = 0;
};

}  // namespace

int SpieleSkript(const std::string& pfad, const std::function<void(Spieltafel&)>& programm, std::ostream& fehler,
                 std::function<void(const std::string&)> spur, std::string* bilanz, std::string* endbild) {
    try {
        return Spieler(pfad, fehler, std::move(spur), bilanz, endbild).spiele(programm);
    } catch (const std::exception& e) {
        fehler << pfad << ": " << e.what() << "\n";
        return 1;
    }
}

}  // namespace spieltafel
