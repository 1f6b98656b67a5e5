// The least a Qt Widgets program does to show the board's window: titled "Spieltafel", 408 x 549,
// a 400 x 500 area at +4,+4 painted white inside a 1-pixel black frame, and below it a row of
// three disabled buttons with text and a line edit, as the board's control row. With the argument
// "ohne-zeile" the row is left out, and with it the toolkit's font set-up. The peer for the time from
// start to the first picture (bench/programm_messung.sh).

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>

namespace {

class Flaeche : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* /*e*/) override {
        QPainter maler(this);
        maler.fillRect(rect(), Qt::white);
        maler.setPen(Qt::black);
        maler.drawRect(0, 0, 399, 499);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const bool ohneZeile = argc > 1 && std::strcmp(argv[1], "ohne-zeile") == 0;
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Spieltafel"));
    auto* flaeche = new Flaeche(&fenster);
    if (ohneZeile) {
        flaeche->setGeometry(4, 4, 400, 500);
    } else {
        flaeche->setMinimumSize(400, 500);
        auto* zeile = new QHBoxLayout;
        for (const char* text : {"0000", "Spieltafel", "Zoom:"}) {
            auto* knopf = new QPushButton(QString::fromLatin1(text), &fenster);
            knopf->setEnabled(false);
            zeile->addWidget(knopf);
        }
        zeile->addWidget(new QLineEdit(&fenster));
        auto* lo = new QVBoxLayout(&fenster);
        lo->setContentsMargins(4, 4, 4, 4);
        lo->setSpacing(4);
        lo->addWidget(flaeche, 1);
        lo->addLayout(zeile);
    }
    fenster.resize(408, 549);
    fenster.show();
    return QApplication::exec();
}
