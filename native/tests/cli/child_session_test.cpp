#include <gtest/gtest.h>

#include "platform/process.hpp"

namespace vd {
namespace {

// A child that could reach the terminal the program was started from could stop there waiting
// for an answer (ssh asking for a passphrase below git). Every child leads a session of its own,
// which has no controlling terminal.
TEST(ChildProcess, LeadsASessionOfItsOwnWithoutATerminal) {
    ProcessSpec spec;
    spec.program = "/bin/sh";
    spec.args = {"-c",
                 "read -r _ _ _ _ _ sid _ < /proc/$$/stat; [ \"$sid\" = \"$$\" ] || exit 3; "
                 "(exec 3</dev/tty) 2>/dev/null && exit 4; exit 0"};
    auto ran = run_process(spec);
    ASSERT_TRUE(ran) << ran.error().text();
    EXPECT_EQ(ran->exit_code, 0) << ran->err;
}

}  // namespace
}  // namespace vd
