// Code that breaks one threading rule for each FALL, for tests that each break fails to compile
// under the thread-safety analysis with its own message; FALL 0 keeps every rule and compiles.

#include "faedenregeln.h"

namespace spieltafel {

class Konto {
public:
    void Buche(int betrag) {
#if FALL == 1
        stand += betrag;  // without the lock
#else
        const Halter lock(sperre);
        stand += betrag;
#endif
    }

    void Ueberweise() {
#if FALL == 2
        const Halter spaeter(zweite);
        const Halter frueher(sperre);  // against the order
#else
        const Halter frueher(sperre);
        const Halter spaeter(zweite);
#endif
        ++gegenbuchungen;
    }

    void RufeAuf() {
        Halter lock(sperre);
        {
            const Entsperrt frei(sperre);
#if FALL == 3
            ++stand;  // while the lock is let go
#endif
        }
        ++stand;
#if FALL == 4
        lock.unlock();
        verbuche();  // after the guard let it go
#else
        verbuche();
#endif
    }

    int Lies() {
        const GeteilterHalter lock(lesesperre);
#if FALL == 5
        ++gelesen;  // a write under a shared hold
#endif
        return gelesen;
    }

private:
    void verbuche() SPIELTAFEL_REQUIRES(sperre) { ++stand; }

    Sperre sperre;
    Sperre zweite SPIELTAFEL_ACQUIRED_AFTER(sperre);
    GeteilteSperre lesesperre;
    int stand SPIELTAFEL_GUARDED_BY(sperre) = 0;
    int gegenbuchungen SPIELTAFEL_GUARDED_BY(zweite) = 0;
    int gelesen SPIELTAFEL_GUARDED_BY(lesesperre) = 0;
};

}  // namespace spieltafel

int main() {
    spieltafel::Konto konto;
    konto.Buche(1);
    konto.Ueberweise();
    konto.RufeAuf();
    return konto.Lies();
}
