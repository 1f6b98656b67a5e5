#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The widget tests run on the offscreen platform, with or without a display around.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication anwendung(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
