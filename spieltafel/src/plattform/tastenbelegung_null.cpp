#include "tastenbelegung.h"

namespace spieltafel::plattform {

char32_t Grundzeichen(std::uint32_t /*scancode*/, std::uint32_t /*virtuelleTaste*/) { return 0; }

char32_t Dezimalzeichen(std::uint32_t /*scancode*/, std::uint32_t /*virtuelleTaste*/) { return 0; }

}  // namespace spieltafel::plattform
