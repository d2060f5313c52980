// Waiting in window tests: QtTest's QTRY_ macros report their failures to QtTest's own
// log, which a GoogleTest run never reads, so a failed wait there passes silently.
#pragma once

#include <QtTest/QTest>

#include <gtest/gtest.h>

// Processes events until the condition holds, for at most five seconds; fails the test
// (and leaves it) when it never does.
#define WARTE_BIS(bedingung) WARTE_BIS_MS(bedingung, 5000)
#define WARTE_BIS_MS(bedingung, ms)                                                                \
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<bool>(bedingung); }, ms))                 \
        << "never became true: " #bedingung
