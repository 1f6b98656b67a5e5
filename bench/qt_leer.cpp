// The least a Qt Widgets program does to show a board: a window titled "Spieltafel", 408 x 549,
// with a 400 x 500 area at +4,+4 painted white inside a 1-pixel black frame. The peer for the time
// from start to the first picture (bench/programm_messung.sh).

#include <QApplication>
#include <QPainter>
#include <QWidget>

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
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Spieltafel"));
    fenster.resize(408, 549);
    auto* flaeche = new Flaeche(&fenster);
    flaeche->setGeometry(4, 4, 400, 500);
    fenster.show();
    return QApplication::exec();
}
