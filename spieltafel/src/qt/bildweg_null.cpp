#include "bildweg.h"

namespace spieltafel::qt {

std::unique_ptr<Bildweg> Bildweg::Fuer(QWidget& /*brett*/, std::function<void(QRect)> /*freigelegt*/) {
    return nullptr;
}

}  // namespace spieltafel::qt
