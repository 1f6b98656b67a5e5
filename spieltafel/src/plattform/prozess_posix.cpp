// Process set-up on POSIX systems.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "prozess.h"

namespace spieltafel::plattform {

void SichereStandardkanaele() {
    // A program started with a standard descriptor closed (`>&-`) would get the lowest free number
    // for the next descriptor opened, the connection to the display server, and its own output
    // would then be written into that connection.
    for (int kanal = 0; kanal <= 2; ++kanal) {
        if (fcntl(kanal, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number is this one, as the lower ones are open by now. Should another
        // thread have taken it meanwhile, it is open all the same and the null device not needed.
        const int leer = open("/dev/null", O_RDWR);
        if (leer > 2) {
            close(leer);
        }
    }
}

void UebersteheGeschlosseneRohre() {
    struct sigaction bisher {};
    if (sigaction(SIGPIPE, nullptr, &bisher) != 0) {
        return;
    }
    // A handler or an ignore that the program set itself stays as it is.
    if (!(bisher.sa_flags & SA_SIGINFO) && bisher.sa_handler == SIG_DFL) {
        struct sigaction ignorieren {};
        ignorieren.sa_handler = SIG_IGN;
        sigemptyset(&ignorieren.sa_mask);
        sigaction(SIGPIPE, &ignorieren, nullptr);
    }
}

bool DeskriptorenKnapp() {
    // The toolkit gives back what it opened when its start failed; so many as it needs are tried.
    constexpr int gebraucht = 16;
    int offen[gebraucht];
    int anzahl = 0;
    bool knapp = false;
    while (anzahl < gebraucht) {
        const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) {
            knapp = errno == EMFILE || errno == ENFILE;
            break;
        }
        offen[anzahl++] = probe;
    }
    while (anzahl > 0) {
        close(offen[--anzahl]);
    }
    return knapp;
}

}  // namespace spieltafel::plattform
