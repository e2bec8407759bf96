#include "platform/process_lines.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace vd {
namespace {

// Shortens `line` to at most `max` bytes without splitting a UTF-8 sequence.
void cut_at_character(std::string& line, size_t max) {
    size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
        --end;
    line.resize(end);
}

// A "\r" is part of the ending only before a "\n": a last line without a break keeps it.
void deliver(std::string& line, bool ended_by_break, const LineHandler& on_line) {
    if (ended_by_break && !line.empty() && line.back() == '\r')
        line.pop_back();
    on_line(line);
    line.clear();
}

}  // namespace

void pump_output_lines(int fd, const LineHandler& on_line, size_t max_line) {
    std::string line;
    bool overflowing = false;  // past the cap: drop bytes until the next line break
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        std::string_view chunk(buffer, static_cast<size_t>(n));
        while (!chunk.empty()) {
            const size_t newline = chunk.find('\n');
            const std::string_view piece = chunk.substr(0, newline);
            if (!overflowing) {
                line.append(piece);
                if (line.size() > max_line) {
                    cut_at_character(line, max_line);
                    overflowing = true;
                }
            }
            if (newline == std::string_view::npos)
                break;
            chunk.remove_prefix(newline + 1);
            deliver(line, true, on_line);
            overflowing = false;
        }
    }
    if (!line.empty() || overflowing)
        deliver(line, false, on_line);
}

Result<std::pair<int, int>, SpawnError> run_process_lines(const ProcessSpec& spec,
                                                          const LineHandler& on_line) {
    auto spawned = spawn_process(spec, ChildStream::Pipe, ChildStream::Pipe);
    if (!spawned)
        return spawned.error();
    ChildProcess& child = spawned.value();
    // jthread: should starting the second reader fail, the first is still joined.
    auto reader = [&on_line](UniqueFd fd) {
        return std::jthread([fd = std::move(fd), &on_line] {
            try {
                pump_output_lines(fd.get(), on_line);
            } catch (...) {
                // No exception leaves a thread. Keep draining, or the child would block on a
                // full pipe.
                char sink[8192];
                while (::read(fd.get(), sink, sizeof sink) > 0 || errno == EINTR) {
                }
            }
        });
    };
    std::jthread out_reader = reader(std::move(child.out()));
    std::jthread err_reader = reader(std::move(child.err()));
    const auto status = child.wait();
    out_reader.join();
    err_reader.join();
    return status;
}

}  // namespace vd
