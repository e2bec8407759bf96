#include <cstdio>

#include "main/command_table.hpp"

int main() {
    // The command table is complete, but no window layer is linked into this build yet.
    const auto table = vd::build_core_command_table();
    std::fprintf(stderr,
                 "verdalune-docs: the window layer is not built yet; %zu commands are available "
                 "to the test suites only.\n",
                 table.rows().size());
    return 1;
}
