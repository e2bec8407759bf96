#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "common/result.hpp"
#include "platform/process.hpp"

namespace vd {

// Receives one output line, without its "\n" or "\r\n" ending, as raw bytes.
using LineHandler = std::function<void(std::string_view line)>;

// A line longer than this is cut here (at a UTF-8 character boundary) and the rest of it up to
// the next line break dropped, so a child printing without end cannot exhaust memory.
inline constexpr size_t kMaxLineBytes = 1024 * 1024;

// Reads `fd` with an 8 KiB buffer until its end or the first read error other than an
// interruption, handing over every line (empty ones and a last one without a break included).
void pump_output_lines(int fd, const LineHandler& on_line, size_t max_line = kMaxLineBytes);

// Starts the child with both output streams on pipes, reads each on its own thread line by line
// (lines of the two streams interleave as they arrive, so `on_line` must accept calls from two
// threads), waits for the child, then for both readers. Answers (exit code, signal) as
// ChildProcess::wait does.
Result<std::pair<int, int>, SpawnError> run_process_lines(const ProcessSpec& spec,
                                                          const LineHandler& on_line);

}  // namespace vd
