// Starts a program on the board under the current X display and reports how long it took from the
// start to the first frame: the moment the board's frame shows black at the window's top-left.
// Usage: erstes_bild PROGRAM   (prints "erstes_bild_ms N"; the program is left running, its pid on
// the second line, so a caller can measure it further and end it).

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

Window sucheFenster(Display* d, Window w, const char* titel) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) != 0 && name != nullptr) {
        const bool passt = std::strcmp(name, titel) == 0;
        XFree(name);
        if (passt) {
            return w;
        }
    }
    Window wurzel = 0;
    Window eltern = 0;
    Window* kinder = nullptr;
    unsigned int anzahl = 0;
    Window gefunden = 0;
    if (XQueryTree(d, w, &wurzel, &eltern, &kinder, &anzahl) != 0) {
        for (unsigned int i = 0; i < anzahl && gefunden == 0; ++i) {
            gefunden = sucheFenster(d, kinder[i], titel);
        }
        if (kinder != nullptr) {
            XFree(kinder);
        }
    }
    return gefunden;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: erstes_bild PROGRAM\n");
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    const Window wurzel = DefaultRootWindow(d);
    for (int versuch = 0; versuch < 20000; ++versuch) {
        const Window fenster = sucheFenster(d, wurzel, "Spieltafel");
        if (fenster != 0) {
            int x = 0;
            int y = 0;
            Window kind = 0;
            XTranslateCoordinates(d, fenster, wurzel, 4, 4, &x, &y, &kind);
            XImage* bild = XGetImage(d, wurzel, x, y, 1, 1, AllPlanes, ZPixmap);
            if (bild != nullptr) {
                const unsigned long pixel = XGetPixel(bild, 0, 0);
                XDestroyImage(bild);
                if ((pixel & 0xFFFFFF) == 0) {
                    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
                    std::printf("erstes_bild_ms %.1f\n%d\n", ms.count(), static_cast<int>(pid));
                    return 0;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("erstes_bild_ms -1\n%d\n", static_cast<int>(pid));
    return 1;
}
