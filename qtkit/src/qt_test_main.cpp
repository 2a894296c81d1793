// The main of every Qt test program: a QApplication with the program's
// locale set-up, then the tests.
#include "qtkit/program_locale.h"

#include <QApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleMock(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::ui::SetProgramLocale();
    return RUN_ALL_TESTS();
}
