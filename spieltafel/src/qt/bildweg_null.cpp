#include "bildweg.h"

namespace spieltafel::qt {

std::unique_ptr<Bildweg> Bildweg::Fuer(QWidget& /*brett*/, Eingabe& /*eingabe*/, Rueckrufe /*rueckrufe*/) {
    return nullptr;
}

}  // namespace spieltafel::qt
