#pragma once

#include "support/test_environment.h"
#include "support/test_registry.h"

#include <QApplication>
#include <QTest>

/// Like QTEST_MAIN, but first gives the process a temporary home so no test
/// touches the user's real files, and names the application so standard
/// paths are stable. In a layer's test executable (ZV_TEST_COMBINED) it
/// registers the class under its file's name instead of defining main.
#define ZV_TEST_RUN_LAMBDA(TestObject)                                                                       \
    [](int argc_, char* argv_[]) {                                                                           \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc_, argv_);                                                              \
    }

#ifdef ZV_TEST_COMBINED
#define ZV_TEST_MAIN(TestObject)                                                                             \
    [[maybe_unused]] static const bool zv_test_registered =                                                  \
        ::zv::test::TestRegistry::add(__FILE__, ZV_TEST_RUN_LAMBDA(TestObject));
#else
#define ZV_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char* argv[])                                                                         \
    {                                                                                                        \
        return ::zv::test::TestRegistry::run(argc, argv, ZV_TEST_RUN_LAMBDA(TestObject));                    \
    }
#endif
