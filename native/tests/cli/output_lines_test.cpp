#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/process_lines.hpp"

namespace vd {
namespace {

// Feeds `bytes` through a pipe in small writes and gathers the lines read from it.
std::vector<std::string> lines_of(const std::string& bytes, size_t max_line = kMaxLineBytes) {
    int fds[2];
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    std::thread writer([&bytes, fd = fds[1]] {
        for (size_t offset = 0; offset < bytes.size(); offset += 3000) {
            const size_t n = std::min<size_t>(3000, bytes.size() - offset);
            EXPECT_EQ(::write(fd, bytes.data() + offset, n), static_cast<ssize_t>(n));
        }
        ::close(fd);
    });
    std::vector<std::string> lines;
    pump_output_lines(
        fds[0], [&](std::string_view line) { lines.emplace_back(line); }, max_line);
    writer.join();
    ::close(fds[0]);
    return lines;
}

TEST(OutputLines, SplitsAtLineBreaks) {
    using Lines = std::vector<std::string>;
    const std::string long_line(3 * 8192 + 5, 'x');
    struct Case {
        std::string bytes;
        Lines expected;
    };
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b"}},
        {"\n\nlast", {"", "", "last"}},
        {"mid\rline\n", {"mid\rline"}},
        // Only "\r\n" is a line ending; a last line without a break is forwarded as it is.
        {"a\r\nlast\r", {"a", "last\r"}},
        {"", {}},
        {long_line + "\nnext\n", {long_line, "next"}},
        {"ok\xff\xfe\nafter\n", {"ok\xff\xfe", "after"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines_of(c.bytes), c.expected) << c.bytes.substr(0, 40);
}

TEST(OutputLines, RunawayLineIsCutAtTheCapAndLaterLinesStillArrive) {
    EXPECT_EQ(lines_of("0123456789abc\nz\n", 10), (std::vector<std::string>{"0123456789", "z"}));
    // Never in the middle of a character: "é" would straddle the cap.
    EXPECT_EQ(lines_of("aaaaaaaaa\u00e9\n", 10), (std::vector<std::string>{"aaaaaaaaa"}));
    const auto lines = lines_of(std::string(3 * kMaxLineBytes, 'y') + "\r\nafter\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(kMaxLineBytes, 'y'));
    EXPECT_EQ(lines[1], "after");
}

}  // namespace
}  // namespace vd
