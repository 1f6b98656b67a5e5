#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include <spieltafel/spieltafel.h>

#include "brettansicht.h"
#include "brettseite.h"
#include "eingabe.h"
#include "zustellung.h"

namespace spieltafel::qt {

/// A disabled push button of the control row, used as a label whose text any thread may set.
class KnopfBeschriftung : public spieltafel::Beschriftung {
public:
    explicit KnopfBeschriftung(QPushButton* knopf) : knopf(knopf), zustellung(knopf) {}
    void SetzeText(const std::string& text) override;
    void Schliessen() { zustellung.Schliessen(); }

private:
    QPushButton* knopf;
    Zustellung zustellung;
};

/// The control row's title label: a disabled push button that cuts its text short with an ellipsis
/// where the row has no room for all of it, so that a long text never widens the window. text()
/// stays the whole text.
class Titelknopf : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // The button's width beyond its text's.
    [[nodiscard]] int rand() const;
};

/// The zoom field: a line edit whose every change goes to the board's zoom handler.
class ZoomEingabe : public spieltafel::Zoomfeld {
public:
    ZoomEingabe(QLineEdit* feld, Brettseite& brett);
    void SetzeText(const std::string& text) override;
    void MeldeAenderung(const std::string& text) override;

private:
    QLineEdit* feld;
    Brettseite& brett;
};

/// The board's window: the board region above the control row ("0000", "Spieltafel", "Zoom:",
/// the zoom field), 408 x 549 units with 4-unit margins.
class Hauptfenster : public QWidget, public spieltafel::Fenster {
    Q_OBJECT

public:
    explicit Hauptfenster(Brettseite& brett);
    ~Hauptfenster() override;

    void AktualisiereInhalt() override;
    void Poste(std::function<void()> arbeit) override;

    [[nodiscard]] BrettAnsicht* Ansicht() const { return ansicht; }
    /// The board's input: its event thread runs the receivers and listeners.
    [[nodiscard]] spieltafel::Eingabe& Eingabe() const { return *eingabe; }
    [[nodiscard]] QPushButton* LabelTime() const { return labelTime; }
    [[nodiscard]] QPushButton* LabelText() const { return labelText; }
    [[nodiscard]] QPushButton* LabelZoom() const { return labelZoom; }
    [[nodiscard]] QLineEdit* Zoomfeld() const { return zoomfeld; }

    /// Ends every request from other threads and unbinds from the board everything the window
    /// bound to it; the window is going away.
    void Schliessen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    // A press or release over widget: the focus leaves a control it is not over.
    void nimmFokusWeg(QWidget* widget);

    Brettseite& brett;
    std::unique_ptr<spieltafel::Eingabe> eingabe;
    Zustellung zustellung{this};
    BrettAnsicht* ansicht;
    QPushButton* labelTime;
    QPushButton* labelText;
    QPushButton* labelZoom;
    QLineEdit* zoomfeld;
    std::unique_ptr<KnopfBeschriftung> zeitBeschriftung;
    std::unique_ptr<KnopfBeschriftung> titelBeschriftung;
    std::unique_ptr<ZoomEingabe> zoomEingabe;
};

}  // namespace spieltafel::qt
