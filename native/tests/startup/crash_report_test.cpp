#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "platform/crash_report.hpp"

namespace vd {
namespace {

// Recurses until the stack runs out; the volatile buffer keeps each frame real.
[[gnu::noinline]] int overflow_the_stack(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (depth < 0)  // never: the recursion ends at the guard page
        return 0;
    return overflow_the_stack(depth + 1) + frame[0];
}

// The handler once ran on the overflowed stack and printed nothing at all.
TEST(CrashReportDeathTest, AStackOverflowIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            report_crashes_on_stderr();
            overflow_the_stack(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "fatal signal");
}

TEST(CrashReportDeathTest, AStackOverflowOnACommandThreadIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            report_crashes_on_stderr();
            std::thread([] {
                use_signal_stack_on_this_thread();
                overflow_the_stack(0);
            }).join();
        },
        ::testing::KilledBySignal(SIGSEGV), "fatal signal");
}

}  // namespace
}  // namespace vd
