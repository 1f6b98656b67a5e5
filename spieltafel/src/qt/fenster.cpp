#include "fenster.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "flaechenseite.h"
#include "tasten.h"

namespace spieltafel::qt {

void KnopfBeschriftung::SetzeText(const std::string& text) {
    QPushButton* ziel = knopf;
    zustellung.Poste([ziel, t = QString::fromStdString(text)] { ziel->setText(t); });
}

int Titelknopf::rand() const { return sizeHint().width() - fontMetrics().size(Qt::TextShowMnemonic, text()).width(); }

QSize Titelknopf::minimumSizeHint() const {
    // Room for the ellipsis alone: the row gives the title what is left beside the other controls.
    return {rand() + fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), sizeHint().height()};
}

void Titelknopf::paintEvent(QPaintEvent* /*e*/) {
    QStylePainter maler(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - rand()), Qt::TextShowMnemonic);
    maler.drawControl(QStyle::CE_PushButton, option);
}

ZoomEingabe::ZoomEingabe(QLineEdit* feld, Brettseite& brett) : feld(feld), brett(brett) {
    // Direct connection: a write of the handler into the field runs the handler again before the
    // write returns, and only when the text differs from what the field holds.
    QObject::connect(feld, &QLineEdit::textChanged, feld,
                     [this](const QString& text) { this->brett.aendereZoom(text.toStdString()); });
}

void ZoomEingabe::SetzeText(const std::string& text) { feld->setText(QString::fromStdString(text)); }

void ZoomEingabe::MeldeAenderung(const std::string& text) { brett.aendereZoom(text); }

namespace {

template <typename Knopf = QPushButton>
Knopf* neueBeschriftung(const QString& text, QWidget* eltern) {
    auto* knopf = new Knopf(text, eltern);
    knopf->setEnabled(false);
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return knopf;
}

bool istModifikator(int taste) {
    switch (taste) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R: return true;
        default: return false;
    }
}

// Keys that a window treats as shortcuts rather than as typing: any key but Tab and the modifiers
// pressed with Control, Alt or Super held, and Shift+Insert and Shift+Delete.
bool istKuerzel(const QKeyEvent& e) {
    const int taste = e.key();
    if (taste == Qt::Key_Tab || taste == Qt::Key_Backtab || istModifikator(taste)) {
        return false;
    }
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return true;
    }
    return (mods & Qt::ShiftModifier) && (taste == Qt::Key_Insert || taste == Qt::Key_Delete);
}

}  // namespace

Hauptfenster::Hauptfenster(Brettseite& b) : brett(b), eingabe(std::make_unique<spieltafel::Eingabe>(b.Mal)) {
    setWindowTitle(QStringLiteral("Spieltafel"));
    // Every pointer move is a drag step of its own: the toolkit must not merge quick moves, or a
    // quick throw ends short of where the pointer was let go.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    // The window itself holds the focus while no control does: its key handler is the hook that
    // hears keys nobody else takes.
    setFocusPolicy(Qt::StrongFocus);

    ansicht = new BrettAnsicht(brett.Mal, *eingabe, this);
    labelTime = neueBeschriftung(QStringLiteral("0000"), this);
    labelTime->setStyleSheet(QStringLiteral("text-align: left;"));
    labelText = neueBeschriftung<Titelknopf>(QStringLiteral("Spieltafel"), this);
    // The title takes the room it needs up to what the row has left, never more.
    labelText->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    labelZoom = neueBeschriftung(QStringLiteral("Zoom:"), this);
    zoomfeld = new QLineEdit(this);
    zoomfeld->setPlaceholderText(QStringLiteral("1.0"));
    zoomfeld->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* bodenzeile = new QHBoxLayout;
    bodenzeile->setContentsMargins(0, 0, 0, 0);
    bodenzeile->setSpacing(4);
    bodenzeile->addWidget(labelTime);
    bodenzeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    bodenzeile->addWidget(labelText);
    bodenzeile->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    bodenzeile->addWidget(labelZoom);
    bodenzeile->addWidget(zoomfeld);

    auto* lo = new QVBoxLayout(this);
    lo->setContentsMargins(4, 4, 4, 4);
    lo->setSpacing(4);
    lo->addWidget(ansicht, 1);
    lo->addLayout(bodenzeile);

    zeitBeschriftung = std::make_unique<KnopfBeschriftung>(labelTime);
    titelBeschriftung = std::make_unique<KnopfBeschriftung>(labelText);
    zoomEingabe = std::make_unique<ZoomEingabe>(zoomfeld, brett);
    // What the player types goes into a recording, if one is made; the handler's own writes do not.
    QObject::connect(zoomfeld, &QLineEdit::textEdited, this,
                     [this](const QString& text) { eingabe->Vermerke("zoomfeld " + text.toStdString()); });
    brett.Binde(this, zeitBeschriftung.get(), titelBeschriftung.get());
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(zoomEingabe.get());
    brett.Oeffnen();

    // A press or release that came to the board's own window, past the toolkit: what the toolkit
    // does for one it delivers. A press gives the focus to the first widget from the board up that
    // takes it by a click, unless the board holds it already: this window.
    QObject::connect(ansicht, &BrettAnsicht::KnopfAmToolkitVorbei, this, [this](bool gedrueckt) {
        if (gedrueckt && !ansicht->hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
        nimmFokusWeg(ansicht);
    });
    QApplication::instance()->installEventFilter(this);
    resize(408, 549);
}

Hauptfenster::~Hauptfenster() {
    Schliessen();
    // The board view hands its events to the input, which goes with this object's members, before
    // the widget base would delete the view: it goes first.
    delete ansicht;
}

void Hauptfenster::Schliessen() {
    QApplication::instance()->removeEventFilter(this);
    eingabe->Beende();
    zustellung.Schliessen();
    zeitBeschriftung->Schliessen();
    titelBeschriftung->Schliessen();
    ansicht->Schliessen();
    Flaechenseite::Seite(*brett.Mal).SetzeZoomfeld(nullptr);
    Flaechenseite::Seite(*brett.Mal).LasseTastenLos();
    // Last: a thread waiting for this window's thread has been let go above, and nothing new waits.
    brett.LoeseFenster(this);
}

void Hauptfenster::AktualisiereInhalt() {
    ansicht->Veralten();
    update();
}

void Hauptfenster::Poste(std::function<void()> arbeit) {
    if (QThread::currentThread() == thread()) {
        arbeit();
    } else {
        zustellung.Poste(std::move(arbeit));
    }
}

bool Hauptfenster::event(QEvent* e) {
    // Keys held while the window loses the focus are never seen going up.
    if (e->type() == QEvent::WindowDeactivate) {
        eingabe->LasseTastenLos();
    }
    return QWidget::event(e);
}

void Hauptfenster::keyPressEvent(QKeyEvent* e) {
    // Keys a focused control ignored travel up here too; only the window's own keys are heard.
    if (QApplication::focusWidget() != this && QApplication::focusWidget() != nullptr) {
        e->ignore();
        return;
    }
    if (!istKuerzel(*e)) {
        const Tastenereignis taste{Tastenname(*e)};
        if (!e->isAutoRepeat()) {
            eingabe->HalteTaste(taste.Name);
        }
        eingabe->Taste(taste);
    }
    e->accept();
}

bool Hauptfenster::focusNextPrevChild(bool next) {
    // The focus cycles between the zoom field and the board; from nowhere, Tab goes to the field and
    // Shift+Tab to the board.
    QWidget* jetzt = QApplication::focusWidget();
    QWidget* ziel = nullptr;
    if (jetzt == zoomfeld) {
        ziel = ansicht;
    } else if (jetzt == ansicht) {
        ziel = zoomfeld;
    } else {
        ziel = next ? static_cast<QWidget*>(zoomfeld) : static_cast<QWidget*>(ansicht);
    }
    ziel->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* e) {
    // A key goes up wherever the focus has gone meanwhile.
    if (e->type() == QEvent::KeyRelease) {
        auto* taste = static_cast<QKeyEvent*>(e);
        auto* widget = qobject_cast<QWidget*>(objekt);
        if (!taste->isAutoRepeat() && widget != nullptr && widget->window() == this) {
            eingabe->TasteHoch(Tastenname(*taste));
        }
    }
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) {
        nimmFokusWeg(qobject_cast<QWidget*>(objekt));
    }
    return QWidget::eventFilter(objekt, e);
}

void Hauptfenster::nimmFokusWeg(QWidget* widget) {
    // A press or release over anything but the focused control takes the focus away from it; the
    // board gets the focus only by Tab.
    QWidget* fokus = QApplication::focusWidget();
    if (widget != nullptr && widget->window() == this && fokus != nullptr && fokus != this && widget != fokus) {
        setFocus(Qt::MouseFocusReason);
    }
}

}  // namespace spieltafel::qt
