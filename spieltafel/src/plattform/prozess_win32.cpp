// Process set-up on Windows: nothing to do, and no limit of descriptors that start-up runs into.
//
// The connection to the windowing system is a handle, not one of the C runtime's descriptors, so a
// closed standard stream cannot capture it; and Windows has no signal for a pipe without a reader,
// a write there just fails.

#include "prozess.h"

namespace spieltafel::plattform {

void SichereStandardkanaele() {}

void UebersteheGeschlosseneRohre() {}

bool DeskriptorenKnapp() { return false; }

}  // namespace spieltafel::plattform
