#include "tests/testsupport.h"

#include <gtest/gtest-spi.h>

namespace {

void WaitForWhatNeverComes() { QTRY_VERIFY_WITH_TIMEOUT(false, 10); }
void WaitForAValueThatNeverComes() {
    const int value = 1;
    QTRY_COMPARE_WITH_TIMEOUT(value, 2, 10);
}

} // namespace

// The waits the window tests use must fail the test when their condition
// never holds, not just leave the test early.
TEST(TestSupport, AWaitWhoseConditionNeverHoldsFailsTheTest) {
    EXPECT_FATAL_FAILURE(WaitForWhatNeverComes(), "QVERIFY(false)");
    EXPECT_FATAL_FAILURE(WaitForAValueThatNeverComes(), "QCOMPARE(value, 2)");
}
