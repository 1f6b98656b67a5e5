#pragma once

// What grading found for each submission, as a row of the table and as a JUnit file.

#include <string>
#include <vector>

namespace pruefe {

/// The outcome of one submission.
enum class Urteil { Bestanden, NichtBestanden, BautNicht, ZeitAbgelaufen };

/// What grading found for one submission.
struct Befund {
    std::string Name;
    Urteil Ergebnis = Urteil::NichtBestanden;
    /// The rest of its row: the expectations held and the first failure, or why it did not build.
    std::string Angabe;
    /// It crashed (a JUnit error, not a failure).
    bool Abgestuerzt = false;
    /// What the build or the run wrote that the teacher may want to read (capped).
    std::vector<std::string> Protokoll;
    /// Seconds spent on it, build and run.
    double Sekunden = 0;
};

/// The word of the table for an outcome: "bestanden", "nicht bestanden", "baut nicht", "Zeit abgelaufen".
const char* Wort(Urteil urteil);

/// One row of the table: the name padded to breite, the outcome, what was found.
std::string Zeile(const Befund& befund, std::size_t breite);

/// The last line: how many submissions there were and how many of each outcome.
std::string Summe(const std::vector<Befund>& befunde);

/// The JUnit XML of the run: one test suite named after the script, one test case per submission;
/// "nicht bestanden" is a failure, a crash, "baut nicht" and "Zeit abgelaufen" are errors.
std::string Junit(const std::string& skriptname, const std::vector<Befund>& befunde);

/// Text made safe for XML: the five special characters as entities, bytes that are no valid UTF-8
/// and characters that XML 1.0 does not allow as "?".
std::string XmlText(const std::string& text);

}  // namespace pruefe
