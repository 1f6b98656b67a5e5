// Places the test figures and waits for the window to close.

#include "testfiguren.h"

int main() {
    spieltafel::NewSpieltafel(e2e::PlatziereTestfiguren);
    return 0;
}
