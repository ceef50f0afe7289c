#pragma once

#include "support/test_environment.h"

#include <QApplication>
#include <QTest>

/// Like QTEST_MAIN, but first gives the process a temporary home so no test
/// touches the user's real files, and names the application so standard
/// paths are stable.
#define ZV_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        zv::test::TestEnvironment::prepare();                                                                \
        QApplication app(argc, argv);                                                                        \
        QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));                                     \
        QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));                                      \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
