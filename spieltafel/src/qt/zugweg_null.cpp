// Where the window system is not X11 the toolkit delivers every move of a drag.

#include "zugweg.h"

namespace spieltafel::qt {

std::unique_ptr<Zugweg> Zugweg::Fuer(QWidget& /*brett*/, std::function<void(QPoint)> /*bewegt*/) { return nullptr; }

}  // namespace spieltafel::qt
