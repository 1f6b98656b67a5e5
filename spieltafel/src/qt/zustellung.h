#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "faedenregeln.h"

namespace spieltafel::qt {

/// Hands work from any thread to the GUI thread. Once the window has closed, Schliessen makes every
/// later request a no-op, so a program thread that still draws never touches a widget that is gone.
class Zustellung {
public:
    explicit Zustellung(QObject* ziel) : ziel(ziel) {}

    /// Runs arbeit on the GUI thread, later; does nothing after Schliessen.
    void Poste(std::function<void()> arbeit) {
        const Halter lock(sperre);
        if (offen && ziel) {
            QMetaObject::invokeMethod(ziel.data(), std::move(arbeit), Qt::QueuedConnection);
        }
    }

    void Schliessen() {
        const Halter lock(sperre);
        offen = false;
    }

private:
    Sperre sperre;
    QPointer<QObject> ziel SPIELTAFEL_GUARDED_BY(sperre);
    bool offen SPIELTAFEL_GUARDED_BY(sperre) = true;
};

}  // namespace spieltafel::qt
