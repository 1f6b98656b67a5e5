#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace spieltafel::qt {

/// Hands work from any thread to the GUI thread. Once the window has closed, Schliessen makes every
/// later request a no-op, so a program thread that still draws never touches a widget that is gone.
class Zustellung {
public:
    explicit Zustellung(QObject* ziel) : ziel(ziel), zielfaden(ziel->thread()) {}

    /// Runs arbeit on the GUI thread, later; does nothing after Schliessen.
    void Poste(std::function<void()> arbeit) {
        std::lock_guard lock(sperre);
        if (offen && ziel) {
            QMetaObject::invokeMethod(ziel.data(), std::move(arbeit), Qt::QueuedConnection);
        }
    }

    /// Runs arbeit on the GUI thread and returns once it has run: at once when called there, and
    /// without running it when the window closes first.
    void PosteUndWarte(const std::function<void()>& arbeit) {
        if (QThread::currentThread() == zielfaden) {
            arbeit();
            return;
        }
        auto erledigt = std::make_shared<Erledigt>();
        {
            std::lock_guard lock(sperre);
            if (!offen || !ziel) {
                return;
            }
            std::erase_if(wartende, [](const auto& w) { return w.expired(); });
            wartende.push_back(erledigt);
            QMetaObject::invokeMethod(
                ziel.data(),
                [arbeit, erledigt] {
                    arbeit();
                    erledigt->melde();
                },
                Qt::QueuedConnection);
        }
        erledigt->warte();
    }

    void Schliessen() {
        std::lock_guard lock(sperre);
        offen = false;
        // Work that was posted but will never run must not keep its caller waiting.
        for (const auto& w : wartende) {
            if (auto e = w.lock()) {
                e->melde();
            }
        }
        wartende.clear();
    }

private:
    struct Erledigt {
        std::mutex sperre;
        std::condition_variable wecker;
        bool fertig = false;
        void melde() {
            {
                std::lock_guard lock(sperre);
                fertig = true;
            }
            wecker.notify_all();
        }
        void warte() {
            std::unique_lock lock(sperre);
            wecker.wait(lock, [&] { return fertig; });
        }
    };

    std::mutex sperre;
    QPointer<QObject> ziel;
    QThread* const zielfaden;
    bool offen = true;
    std::vector<std::weak_ptr<Erledigt>> wartende;
};

}  // namespace spieltafel::qt
