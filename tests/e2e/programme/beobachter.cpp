// Tells what the keyboard and the zoom field do: a key listener prints 'Taste "name"' for every key
// name it hears, and every change of the zoom field's text prints "Feld text" with the text it
// then shows. "bereit" once both are in place. A rectangle gives the zoomed picture something to show.

#include <QApplication>
#include <QLineEdit>

#include <cstdio>

#include <spieltafel/spieltafel.h>

namespace {

void sage(const std::string& zeile) {
    std::fwrite(zeile.data(), 1, zeile.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Lauscher : public spieltafel::TastaturInterface {
public:
    void TasteGedrueckt(const std::string& name) override { sage("Taste \"" + name + "\""); }
};

// Runs on the GUI thread: the field is looked up among the application's widgets and watched. The
// board's own handler was connected first, so by the time this one runs the field shows the text
// the handler wrote back; only a text that differs from the last one reported is printed.
void beobachteZoomfeld() {
    QLineEdit* feld = nullptr;
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* f = qobject_cast<QLineEdit*>(w)) feld = f;
    }
    if (feld == nullptr) {
        sage("kein Zoomfeld");
        return;
    }
    auto zuletzt = std::make_shared<QString>(feld->text());
    QObject::connect(feld, &QLineEdit::textChanged, feld, [feld, zuletzt] {
        if (feld->text() != *zuletzt) {
            *zuletzt = feld->text();
            sage("Feld " + zuletzt->toStdString());
        }
    });
    sage("bereit");
}

void lauf(spieltafel::Spieltafel& brett) {
    brett.NeuesRechteck(100, 100, 50, 30);
    brett.WillTasteninfo(std::make_shared<Lauscher>());
    QMetaObject::invokeMethod(qApp, beobachteZoomfeld, Qt::QueuedConnection);
}

}  // namespace

int main() {
    spieltafel::NewSpieltafel(lauf);
    return 0;
}
