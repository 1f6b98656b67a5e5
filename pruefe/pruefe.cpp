// spieltafel-pruefe: grades a class with one command. Every submission, a student's whole program,
// is built against the package the tool was installed with and played on the teacher's script on
// the test board, each in a temporary folder of its own, several at once; one row per submission,
// a summary, and on request a JUnit file.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bericht.h"
#include "einstellungen.h"
#include "prozess.h"

// POSIX leaves this declaration to the program. umgebung reads the list from several threads at
// once, which holds only as long as nothing in the tool changes the environment.
extern char** environ;

namespace pruefe {
namespace {

namespace fs = std::filesystem;

// Counted for each step of a build, not for the whole: configuring and compiling get 300 s each,
// so a submission may take 600 s before its program starts.
constexpr std::chrono::seconds bauzeit{300};
// The shift is done in std::size_t because 2 << 30 is 2^31, one more than a 32-bit int holds.
constexpr std::size_t adressraum = std::size_t{2} << 30;      // 2 GiB
constexpr std::size_t dateigroesse = std::size_t{256} << 20;  // 256 MiB
// What is kept of a build's or a run's lines for the JUnit file.
constexpr std::size_t behalteneZeilen = 200;

const char* const gebrauch =
    "usage: spieltafel-pruefe [--junit FILE] [-j N] [--zeit S] SCRIPT SUBMISSION...\n"
    "  SUBMISSION: a .cpp file or a folder of them (with or without a CMakeLists.txt of its own)\n";

// parallel 0 means that -j was not given; since -j refuses 0, the two cannot be confused. zeit is
// in seconds and limits the run of the program, not its build.
struct Einstellung {
    std::string junit;
    unsigned parallel = 0;
    double zeit = 30;
    std::string skript;
    std::vector<std::string> abgaben;
};

// What the tool builds with: the package beside it and the tools it was built with.
struct Werkzeuge {
    std::string prefix;
    std::string paket;
    std::string cmake;
    // Empty when the compiler named in the settings cannot be executed here; baue then leaves the
    // option out and CMake picks one itself.
    std::string compiler;
    std::string flags;
};

// Ends the whole tool, so it is called only on the main thread, before the workers start or after
// they are joined. Trouble with a single submission goes into its Befund instead, and the others
// carry on. Status 2 keeps the tool's own trouble apart from 1, a submission that did not pass.
[[noreturn]] void scheitere(const std::string& text, int status = 2) {
    std::cerr << "spieltafel: " << text << (text.ends_with('\n') ? "" : "\n");
    std::exit(status);
}

// The whole text must be the number: "30s" leaves the "s" over and is refused, and an empty text
// is an error of from_chars. The decimal sign is the point in any locale.
bool leseZahl(const std::string& text, double& wert) {
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size();
}

Einstellung leseArgumente(int argc, char** argv) {
    Einstellung e;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on as it takes the value, so the loop does not read that value again as an
        // argument of its own.
        const auto wert = [&]() -> std::string {
            if (i + 1 >= argc) scheitere(a + " needs a value\n" + gebrauch);
            return argv[++i];
        };
        if (a == "--junit") {
            e.junit = wert();
        } else if (a == "-j") {
            double n = 0;
            // The comparison with the cast value refuses fractions: 2.5 becomes 2 and differs.
            if (!leseZahl(wert(), n) || n < 1 || n > 256 || n != static_cast<unsigned>(n)) {
                scheitere(std::string("-j takes a whole number from 1 to 256\n") + gebrauch);
            }
            e.parallel = static_cast<unsigned>(n);
        } else if (a == "--zeit") {
            // Written as !(x > 0) because from_chars also reads "nan", for which x <= 0 would be
            // false.
            if (!leseZahl(wert(), e.zeit) || !(e.zeit > 0) || e.zeit > 3600) {
                scheitere(std::string("--zeit takes seconds, more than 0 and at most 3600\n") + gebrauch);
            }
        } else if (a == "-h" || a == "--help" || a == "--hilfe") {
            std::cout << gebrauch;
            std::exit(0);
        } else if (a.size() > 1 && a[0] == '-' && e.skript.empty()) {
            // A leading dash counts as a mistyped option only before the script; afterwards such
            // an argument is a submission. The options tested above are recognised in either
            // place, and a lone "-" is an ordinary name.
            scheitere("unknown option " + a + "\n" + gebrauch);
        } else if (e.skript.empty()) {
            e.skript = a;
        } else {
            e.abgaben.push_back(a);
        }
    }
    if (e.skript.empty() || e.abgaben.empty())
        scheitere(std::string("a script and a submission at least\n") + gebrauch);
    // sysconf gives -1 when it cannot tell, which leads to one worker; the cap of 256 is the one
    // that -j has.
    if (e.parallel == 0) {
        const long kerne = sysconf(_SC_NPROCESSORS_ONLN);
        e.parallel = kerne > 0 ? static_cast<unsigned>(std::min(kerne, 256L)) : 1;
    }
    return e;
}

// The tool's own path: the prefix it was installed to is the folder above its bin folder.
std::string eigenerPfad(const char* argv0) {
    std::error_code fehler;
    // On Linux this link leads to the running program however it was called. Failing that, argv[0]
    // is looked up on PATH when it has no slash, and links are resolved, because the folder of a
    // mere link to the tool would give a wrong prefix.
    const fs::path eigen = fs::read_symlink("/proc/self/exe", fehler);
    if (!fehler) return eigen.string();
    const std::string name = argv0;
    const std::string gefunden = name.find('/') != std::string::npos ? name : SucheImPfad(name);
    const fs::path echt = fs::canonical(gefunden, fehler);
    return fehler ? gefunden : echt.string();
}

Werkzeuge findeWerkzeuge(const char* argv0) {
    Werkzeuge w;
    // Two steps up: "/opt/s/bin/spieltafel-pruefe" gives "/opt/s/bin" and then "/opt/s". The tool
    // has to stay exactly one folder below the prefix.
    w.prefix = fs::path(eigenerPfad(argv0)).parent_path().parent_path().string();
    w.paket = w.prefix + "/" + einstellungen::Paketordner;
    if (!fs::exists(w.paket + "/spieltafelConfig.cmake")) {
        scheitere("cannot find the spieltafel package beside the tool (looked in " + w.paket + ")");
    }
    w.cmake = access(einstellungen::Cmake, X_OK) == 0 ? std::string(einstellungen::Cmake) : SucheImPfad("cmake");
    if (w.cmake.empty()) scheitere("cannot find cmake");
    // The package's library was built with this compiler and these flags (a sanitizer's, say): a
    // program linked against it needs the same.
    if (access(einstellungen::Compiler, X_OK) == 0) w.compiler = einstellungen::Compiler;
    w.flags = einstellungen::Flags;
    return w;
}

// A CMake argument in quotes.
std::string cmakeText(const std::string& text) {
    std::string aus = "\"";
    for (const char c : text) {
        // Inside quotes CMake still expands ${...} and reads backslash escapes, so a file named
        // a$b.cpp is written as "a\$b.cpp".
        if (c == '\\' || c == '"' || c == '$') aus += '\\';
        aus += c;
    }
    return aus + "\"";
}

// The environment of a child: the tool's, less what would change how the board runs, plus these.
std::vector<std::string> umgebung(const std::vector<std::string>& dazu) {
    std::vector<std::string> liste;
    for (char** u = environ; *u != nullptr; ++u) {
        const std::string eintrag = *u;
        const std::string name = eintrag.substr(0, eintrag.find('='));
        // Variables of the board itself are dropped whether or not dazu sets them anew. For the
        // rest, a name in dazu removes the inherited entry: two entries named HOME would leave it
        // to the child which one it reads.
        bool ersetzt = name.rfind("SPIELTAFEL_", 0) == 0;
        for (const std::string& d : dazu) ersetzt = ersetzt || d.substr(0, d.find('=')) == name;
        if (!ersetzt) liste.push_back(eintrag);
    }
    liste.insert(liste.end(), dazu.begin(), dazu.end());
    return liste;
}

bool istFehlerzeile(const std::string& zeile) {
    // Searched anywhere in the line, since compilers put the place first, as in "a.cpp:3:5: error:
    // ...". A linker's "undefined reference" often comes without the word error.
    return zeile.find("error:") != std::string::npos || zeile.find("Error:") != std::string::npos ||
           zeile.find("undefined reference") != std::string::npos || zeile.find("CMake Error") != std::string::npos;
}

// Takes one submission from its source to its outcome: baue makes the program, spiele plays the
// script on it. One object serves all workers without a lock, because its members are const and
// whatever changes lies in the caller's Befund or in the submission's own folder.
class Pruefer {
public:
    Pruefer(Werkzeuge werkzeuge, std::string skript, double zeit, std::string arbeit)
        : werkzeuge(std::move(werkzeuge)), skript(std::move(skript)), zeit(zeit), arbeit(std::move(arbeit)) {}

    // The folder is named by nummer, not by name: a name may hold slashes, and a submission given
    // twice still gets two folders. No two calls of a run may share a number.
    Befund pruefe(const std::string& name, std::size_t nummer) {
        Befund b;
        b.Name = name;
        const std::string ordner = arbeit + "/" + std::to_string(nummer);
        std::error_code fehler;
        fs::create_directories(ordner + "/lauf", fehler);
        std::string programm;
        if (baue(name, ordner, b, programm)) {
            spiele(programm, ordner + "/lauf", b);
        }
        // The form with an error code does not throw when something cannot be removed; an
        // exception that left a worker thread would end the whole tool.
        fs::remove_all(ordner, fehler);
        return b;
    }

private:
    // A step of the build; false with the first error line in the row when it failed.
    bool bauschritt(const std::vector<std::string>& argumente, const std::string& ordner, const std::string& ersetze,
                    const std::string& durch, Befund& b) {
        // Adressraum and Dateigroesse keep their 0, so time is the only limit set on a build step.
        Aufruf aufruf;
        aufruf.Programm = argumente.front();
        aufruf.Argumente = argumente;
        aufruf.Umgebung = umgebung({});
        aufruf.Ordner = ordner;
        aufruf.Zeit = bauzeit;
        std::string erste;
        std::string cmakeFehler;
        bool cmakeFolgt = false;
        std::vector<std::string> zeilen;
        // Takes lines of both streams. Fuehre calls this on the present thread and returns after
        // the last line, so the locals it fills need no lock.
        const Ende ende = Fuehre(aufruf, [&](Strom, const std::string& roh) {
            std::string zeile = roh;
            // The student's own paths read as the submission is named (where a path begins, not
            // inside the build's own paths that hold them).
            for (std::size_t p = 0; !ersetze.empty() && (p = zeile.find(ersetze, p)) != std::string::npos;) {
                // With the submission "k/a.cpp" at "/w/k/a.cpp", the line "/w/k/a.cpp:3:5: error:
                // x" becomes "k/a.cpp:3:5: error: x", whereas "/t/0/w/k/a.cpp" stays, as a digit
                // comes before the match.
                if (p == 0 || std::strchr(" \t'\"(`", zeile[p - 1]) != nullptr) {
                    zeile.replace(p, ersetze.size(), durch);
                    // The search goes on behind the inserted text. A submission named by its full
                    // path is replaced by itself, and searching from p again would never end.
                    p += durch.size();
                } else {
                    p += ersetze.size();
                }
            }
            // The cap limits only what is kept; the search for the first error below sees every
            // line.
            if (zeilen.size() < behalteneZeilen) zeilen.push_back(zeile);
            // CMake puts its message on the lines after "CMake Error at ...".
            if (cmakeFolgt && zeile.find_first_not_of(' ') != std::string::npos) {
                // "CMake Error at CMakeLists.txt:5 (message):" followed by "  no such thing"
                // becomes one line, "CMake Error at CMakeLists.txt:5 (message): no such thing".
                // Blank lines in between are passed over.
                cmakeFehler += ": " + zeile.substr(zeile.find_first_not_of(' '));
                cmakeFolgt = false;
                if (erste.empty()) erste = cmakeFehler;
            } else if (erste.empty() && cmakeFehler.empty() && zeile.find("CMake Error") != std::string::npos) {
                cmakeFehler = zeile;
                while (!cmakeFehler.empty() && cmakeFehler.back() == ':') cmakeFehler.pop_back();
                cmakeFolgt = true;
            } else if (erste.empty() && cmakeFehler.empty() && istFehlerzeile(zeile)) {
                erste = zeile;
            }
        });
        b.Sekunden += ende.Sekunden;
        // Status alone is not enough: a child that ends just as its time runs out can leave status
        // 0 although Fuehre reports the time-out.
        if (ende.Status == 0 && !ende.ZeitAbgelaufen) return true;
        b.Ergebnis = Urteil::BautNicht;
        b.Protokoll = std::move(zeilen);
        if (ende.ZeitAbgelaufen) {
            b.Angabe = "the build took longer than " + std::to_string(bauzeit.count()) + " s";
        } else if (!erste.empty() || !cmakeFehler.empty()) {
            b.Angabe = !erste.empty() ? erste : cmakeFehler;
        } else {
            // This is the last line kept, which for more than 200 lines is not the last one
            // written.
            b.Angabe = b.Protokoll.empty() ? "the build failed" : b.Protokoll.back();
        }
        return false;
    }

    // On true, programm is the path to run; on false, b already holds the outcome and its reason,
    // so pruefe has nothing to add. ersetze and durch are the submission's full path and its name
    // as given, for the rewriting of lines in bauschritt.
    bool baue(const std::string& name, const std::string& ordner, Befund& b, std::string& programm) {
        std::error_code fehler;
        const fs::path abgabe = fs::absolute(name, fehler);
        std::string quelle;
        std::string ersetze;
        std::string durch;
        bool eigenesProjekt = false;
        const auto nichtGebaut = [&](std::string grund) {
            b.Ergebnis = Urteil::BautNicht;
            b.Angabe = std::move(grund);
            return false;
        };
        if (fs::is_directory(abgabe, fehler)) {
            ersetze = abgabe.lexically_normal().string();
            // Both the path and the name lose their closing slash, so that they replace each other
            // evenly: for "kurs/", "/w/kurs/a.cpp" becomes "kurs/a.cpp".
            if (!ersetze.empty() && ersetze.back() == '/') ersetze.pop_back();
            durch = name;
            while (durch.size() > 1 && durch.back() == '/') durch.pop_back();
            if (fs::exists(abgabe / "CMakeLists.txt", fehler)) {
                quelle = ersetze;
                eigenesProjekt = true;
            } else {
                std::vector<std::string> dateien;
                for (const auto& eintrag : fs::directory_iterator(abgabe, fehler)) {
                    if (eintrag.is_regular_file() && eintrag.path().extension() == ".cpp") {
                        dateien.push_back(eintrag.path().lexically_normal().string());
                    }
                }
                // A directory is listed in no particular order; sorted, the same folder always
                // gives the same project. Subfolders are not searched.
                std::sort(dateien.begin(), dateien.end());
                if (dateien.empty()) return nichtGebaut("the folder holds no .cpp file");
                quelle = schreibeProjekt(ordner, dateien, ersetze);
            }
        } else if (fs::is_regular_file(abgabe, fehler) && abgabe.extension() == ".cpp") {
            ersetze = abgabe.lexically_normal().string();
            durch = name;
            quelle = schreibeProjekt(ordner, {ersetze}, abgabe.parent_path().string());
        } else {
            return nichtGebaut(fs::exists(abgabe, fehler) ? "not a .cpp file or a folder" : "there is no such file");
        }
        if (quelle.empty()) return nichtGebaut("cannot write the build's files in " + ordner);
        // The build tree lies in the submission's temporary folder and not beside the sources, so
        // workers given the same folder twice do not share one. spieltafel_DIR points find_package
        // straight at the package that findeWerkzeuge checked.
        std::vector<std::string> konfiguriere = {werkzeuge.cmake,
                                                 "-S",
                                                 quelle,
                                                 "-B",
                                                 ordner + "/bau",
                                                 "-DCMAKE_BUILD_TYPE=Release",
                                                 "-Dspieltafel_DIR=" + werkzeuge.paket,
                                                 "-DCMAKE_PREFIX_PATH=" + werkzeuge.prefix,
                                                 "-DCMAKE_CXX_FLAGS=" + werkzeuge.flags};
        if (!werkzeuge.compiler.empty()) konfiguriere.push_back("-DCMAKE_CXX_COMPILER=" + werkzeuge.compiler);
        // The second step runs only when the first succeeded, and each adds its seconds to b.
        if (!bauschritt(konfiguriere, ordner, ersetze, durch, b) ||
            !bauschritt({werkzeuge.cmake, "--build", ordner + "/bau"}, ordner, ersetze, durch, b)) {
            return false;
        }
        if (!eigenesProjekt) {
            // The name has to match the target that schreibeProjekt writes into add_executable.
            programm = ordner + "/bau/abgabe";
            return true;
        }
        // A project of its own names its program as it likes: it is the one program it builds.
        std::vector<std::string> programme;
        for (auto it = fs::recursive_directory_iterator(ordner + "/bau", fehler);
             it != fs::recursive_directory_iterator(); it.increment(fehler)) {
            if (it->is_directory() && it->path().filename() == "CMakeFiles") {
                // CMake keeps the small programs of its compiler tests under CMakeFiles; they are
                // executable as well and would spoil the count.
                it.disable_recursion_pending();
                continue;
            }
            struct stat info {};
            const std::string pfad = it->path().string();
            const std::string endung = it->path().extension().string();
            // Folders carry the executable bit too, hence the test for a regular file; shared
            // libraries usually do as well, hence the endings.
            if (stat(pfad.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0 &&
                endung != ".so" && endung != ".a" && endung != ".sh") {
                programme.push_back(pfad);
            }
        }
        if (programme.size() != 1) {
            return nichtGebaut("the project builds " + std::to_string(programme.size()) +
                               " programs; a submission is one program");
        }
        programm = programme.front();
        return true;
    }

    // A project for sources without one of their own; its folder, or "" when it cannot be written.
    std::string schreibeProjekt(const std::string& ordner, const std::vector<std::string>& dateien,
                                const std::string& kopfordner) {
        // The paths in dateien and kopfordner have to be absolute, since CMake would read relative
        // ones from this folder. baue makes them so with fs::absolute.
        const std::string quelle = ordner + "/quelle";
        std::error_code fehler;
        fs::create_directories(quelle, fehler);
        std::ofstream datei(quelle + "/CMakeLists.txt");
        datei << "cmake_minimum_required(VERSION 3.21)\nproject(abgabe LANGUAGES CXX)\n"
              << "find_package(spieltafel REQUIRED)\nadd_executable(abgabe";
        for (const std::string& d : dateien) datei << " " << cmakeText(d);
        datei << ")\ntarget_include_directories(abgabe PRIVATE " << cmakeText(kopfordner) << ")\n"
              << "target_link_libraries(abgabe PRIVATE spieltafel::spieltafel)\n";
        datei.close();
        // Tested only after close: a failed opening leaves the stream failed through all the
        // writes, and a full disk may show only when the buffer is flushed.
        return datei ? quelle : std::string();
    }

    void spiele(const std::string& programm, const std::string& lauf, Befund& b) {
        Aufruf aufruf;
        aufruf.Programm = programm;
        aufruf.Argumente = {programm};
        // The script's path must be absolute because the child runs in lauf. HOME and TMPDIR lead
        // there too, so files a program puts under them vanish with the submission's folder.
        aufruf.Umgebung = umgebung({"SPIELTAFEL_SKRIPT=" + skript, "HOME=" + lauf, "TMPDIR=" + lauf});
        aufruf.Ordner = lauf;
        // Whole milliseconds: 2.5 s gives 2500, and anything finer is cut off.
        aufruf.Zeit = std::chrono::milliseconds(static_cast<long long>(zeit * 1000));
        // A program built with a sanitizer reserves terabytes of address space it never uses.
        aufruf.Adressraum = werkzeuge.flags.find("-fsanitize") == std::string::npos ? adressraum : 0;
        aufruf.Dateigroesse = dateigroesse;
        // The script's own lines start with its path; of every other line only the first are kept.
        const std::string vorne = skript + ":";
        std::optional<std::string> bilanz;
        std::string ersterFehler;
        std::string ersteMeldung;
        std::vector<std::string> zeilen;
        const Ende ende = Fuehre(aufruf, [&](Strom strom, const std::string& zeile) {
            // Standard output plays no part in the verdict and is not kept in the log.
            if (strom != Strom::Fehler) return;
            if (zeile.rfind(vorne, 0) == 0) {
                const std::string rest = zeile.substr(vorne.size());
                if (rest.find(" expectations held") != std::string::npos && rest.find(" of ") != std::string::npos) {
                    // "<script>: 3 of 4 expectations held" leaves "3 of 4 expectations held", from
                    // which held and alle are read below. A later line of this form replaces an
                    // earlier one, unlike the first failure, which stays.
                    bilanz = rest.substr(rest.find_first_not_of(' '));
                } else if (ersterFehler.empty()) {
                    const std::size_t doppelpunkt = rest.find(':');
                    const bool mitZeile = doppelpunkt != std::string::npos && doppelpunkt > 0 &&
                                          rest.find_first_not_of("0123456789") == doppelpunkt;
                    ersterFehler = mitZeile ? "line " + rest.substr(0, doppelpunkt) + ":" + rest.substr(doppelpunkt + 1)
                                            : "the script:" + rest;
                }
            }
            // The board's own report, of an exception of the program say, where no step names one.
            if (ersteMeldung.empty() && zeile.rfind("spieltafel: ", 0) == 0) ersteMeldung = zeile;
            // The script's lines are kept as well and count toward the 200. The totals and the
            // first failure are read above, so they are found even beyond that cap.
            if (zeilen.size() < behalteneZeilen) zeilen.push_back(zeile);
        });
        b.Sekunden += ende.Sekunden;
        b.Protokoll = std::move(zeilen);
        const auto gehalten = [&] { return bilanz ? *bilanz : std::string("the script did not run to its end"); };
        const auto erster = [&] { return ersterFehler.empty() ? std::string() : "; first failure: " + ersterFehler; };
        int held = -1;
        int alle = -1;
        if (bilanz) std::sscanf(bilanz->c_str(), "%d of %d", &held, &alle);
        // Has to come before the signal: Fuehre ends a late child with SIGKILL, so Signal is
        // normally set here too and the row would call it a crash.
        if (ende.ZeitAbgelaufen) {
            b.Ergebnis = Urteil::ZeitAbgelaufen;
            char text[64];
            std::snprintf(text, sizeof text, "stopped after %g s", zeit);
            b.Angabe = text + erster();
        } else if (ende.Signal != 0) {
            b.Ergebnis = Urteil::NichtBestanden;
            b.Abgestuerzt = true;
            b.Angabe = "crashed with " + Signalname(ende.Signal) + erster();
        } else if (ende.Status == 0 && bilanz && held == alle && ersterFehler.empty()) {
            // Status 0 alone does not pass: the program may have ended before the script did,
            // which leaves no totals, or a line of the script may have reported a failure.
            b.Ergebnis = Urteil::Bestanden;
            b.Angabe = *bilanz;
        } else {
            b.Ergebnis = Urteil::NichtBestanden;
            b.Angabe = gehalten() + erster();
            // The status is added where the row would not explain itself, as in "4 of 4
            // expectations held (the program ended with status 3)".
            if (!bilanz || ersterFehler.empty()) {
                b.Angabe += " (the program ended with status " + std::to_string(ende.Status) + ")";
            }
            // Also explains a program that could not be started: Fuehre's child writes
            // "spieltafel: cannot run the program" and ends with status 127.
            if (ersterFehler.empty() && !ersteMeldung.empty()) b.Angabe += "; " + ersteMeldung;
        }
    }

    const Werkzeuge werkzeuge;
    const std::string skript;
    const double zeit;
    const std::string arbeit;
};

}  // namespace
}  // namespace pruefe

int main(int argc, char** argv) {
    using namespace pruefe;
    const Einstellung e = leseArgumente(argc, argv);
    const Werkzeuge werkzeuge = findeWerkzeuge(argv[0]);
    std::error_code fehler;
    // Absolute and free of links, as the programs run in other folders and spiele compares the
    // start of each line with this path.
    const fs::path skript = fs::canonical(e.skript, fehler);
    if (fehler || !fs::is_regular_file(skript)) scheitere("cannot read the script " + e.skript);
    // Being a regular file says nothing about permission to read it. Finding out here spares
    // building every submission first.
    if (std::ifstream probe(skript); !probe) scheitere("cannot read the script " + e.skript);

    // One temporary folder for the whole run, a folder in it for each submission.
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp overwrites the six X in place, so the string must not be const and holds the real
    // path only after the call.
    std::string vorlage = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/spieltafel-pruefe.XXXXXX";
    if (mkdtemp(vorlage.data()) == nullptr)
        scheitere("cannot make a temporary folder: " + std::string(std::strerror(errno)));
    const std::string arbeit = vorlage;

    // A stop of the tool (Ctrl-C) ends every child and takes the temporary folder away.
    sigset_t halt;
    sigemptyset(&halt);
    sigaddset(&halt, SIGINT);
    sigaddset(&halt, SIGTERM);
    sigaddset(&halt, SIGHUP);
    // Threads inherit the mask, so this has to precede the first of them; otherwise the signal
    // could reach a worker and end the tool at once. sigwait needs the signals blocked as well.
    // Fuehre clears the mask again in each child.
    pthread_sigmask(SIG_BLOCK, &halt, nullptr);
    // Captures copies, because the detached thread is never joined and must not depend on
    // variables of main.
    std::thread([halt, arbeit] {
        int signal = 0;
        sigwait(&halt, &signal);
        BeendeAlle();
        std::error_code f;
        fs::remove_all(arbeit, f);
        // Leaves without destructors of static objects, which the other threads may still be
        // using. The status follows the shell's custom: 130 for Ctrl-C, signal 2.
        std::_Exit(128 + signal);
    }).detach();

    Pruefer pruefer(werkzeuge, skript.string(), e.zeit, arbeit);
    // Sized once and never grown, so slot i stays where it is. An empty slot means not done yet.
    std::vector<std::optional<Befund>> befunde(e.abgaben.size());
    std::mutex sperre;
    std::condition_variable fertig;
    std::atomic<std::size_t> naechste{0};
    std::vector<std::thread> arbeiter;
    for (unsigned n = 0; n < std::min<std::size_t>(e.parallel, e.abgaben.size()); ++n) {
        arbeiter.emplace_back([&] {
            // fetch_add hands out each index once, so no two workers take the same submission; a
            // worker ends when it draws an index past the last.
            for (std::size_t i; (i = naechste.fetch_add(1)) < e.abgaben.size();) {
                Befund b = pruefer.pruefe(e.abgaben[i], i);
                // Taken only for handing over the result. Held during pruefe, it would let just
                // one submission be graded at a time.
                std::lock_guard lock(sperre);
                befunde[i] = std::move(b);
                fertig.notify_all();
            }
        });
    }
    // The rows in the order the submissions were named, each as soon as it and those before are done.
    std::size_t breite = 0;
    // Taken from the names and not from the results, since the first row is printed before the
    // others are done.
    for (const std::string& a : e.abgaben) breite = std::max(breite, a.size());
    std::vector<Befund> alle;
    for (std::size_t i = 0; i < e.abgaben.size(); ++i) {
        std::unique_lock lock(sperre);
        // The condition is tested before sleeping, so a result that came in earlier is not missed.
        // If submission 2 is done before 1, its row waits for the row of 1.
        fertig.wait(lock, [&] { return befunde[i].has_value(); });
        alle.push_back(*befunde[i]);
        std::cout << Zeile(alle.back(), breite) << std::endl;
    }
    // Needed before main leaves, as the workers use its variables by reference.
    for (std::thread& t : arbeiter) t.join();
    std::cout << Summe(alle) << std::endl;
    fs::remove_all(arbeit, fehler);
    if (!e.junit.empty()) {
        // Written after the table, so a file that cannot be written costs no results on the
        // screen; the tool then ends with 2.
        std::ofstream datei(e.junit, std::ios::binary);
        datei << Junit(skript.filename().string(), alle);
        datei.close();
        if (!datei) scheitere("cannot write " + e.junit);
    }
    const bool alleBestanden =
        std::all_of(alle.begin(), alle.end(), [](const Befund& b) { return b.Ergebnis == Urteil::Bestanden; });
    // all_of would be true for an empty list, but leseArgumente insists on one submission at
    // least.
    return alleBestanden ? 0 : 1;
}
