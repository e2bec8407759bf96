// list_docs against the plain cost of reading the same pages: builds a docs tree of 5,000 pages
// (three levels, front matter on every other page), then times both in the same run and prints
// the ratio. Target: at most 1.5.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fs_commands/doc_tree.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The front matter has to be the very start of the page, so it goes in before the heading.
std::string page_text(int n, bool front_matter) {
    std::string text;
    if (front_matter)
        text += "---\ntitle: \"Page " + std::to_string(n) + "\"\nicon: file\n---\n\n";
    text += "# Heading " + std::to_string(n) + "\n\n";
    for (int line = 0; line < 30; ++line)
        text += "Some ordinary documentation text, line " + std::to_string(line) + ".\n";
    return text;
}

// Returns the shortest of the runs in milliseconds, since other load on the machine can only
// lengthen a run. With runs at 0 the work is not called and the result stays 1e300.
double best_of(int runs, auto&& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "vd-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 1;
    const fs::path project = pattern;
    const fs::path docs = project / ".project/docs";
    std::vector<std::string> paths;
    int n = 0;
    // 10 top folders with 10 subfolders of 50 pages make the 5,000.
    for (int a = 0; a < 10; ++a) {
        for (int b = 0; b < 10; ++b) {
            const fs::path folder =
                docs / (std::to_string(a + 1) + "-top") / (std::to_string(b + 1) + "-mid");
            fs::create_directories(folder);
            // c restarts in each folder while n runs on through the whole tree: the first page of
            // the second folder is 1-top/2-mid/1-page-50.md.
            for (int c = 0; c < 50; ++c, ++n) {
                const fs::path page =
                    folder / (std::to_string(c + 1) + "-page-" + std::to_string(n) + ".md");
                // Even n gets front matter. The temporary stream closes at the end of the
                // statement, so the page is written out before any timing.
                std::ofstream(page) << page_text(n, n % 2 == 0);
                paths.push_back(page.string());
            }
        }
    }

    // Allocated once, outside the timed work. A page is far smaller than these 64 KiB, so one read
    // normally fetches it and a second one returns 0 to end the loop.
    std::vector<char> buffer(1 << 16);
    // Adds up over all seven runs, so the byte count printed at the end is seven times the size of
    // the tree.
    size_t sink = 0;
    // Runs before the listing, so the pages are already in the system's file cache when list_docs
    // is timed.
    const double baseline = best_of(7, [&] {
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t got;
            while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
                sink += static_cast<size_t>(got);
            ::close(fd);
        }
    });
    size_t entries = 0;
    const double listing = best_of(7, [&] {
        auto listed = vd::list_docs(project.string());
        // Overwritten by each run, so the count printed is the last run's; a failed listing shows
        // as 0 entries.
        entries = listed ? listed->size() : 0;
    });
    std::printf("pages: %zu, entries: %zu (read %zu bytes)\n", paths.size(), entries, sink);
    std::printf("baseline read loop: %.2f ms\nlist_docs: %.2f ms\nratio: %.2f (target <= 1.5)\n",
                baseline, listing, listing / baseline);
    if (std::getenv("VD_BENCH_KEEP"))
        std::printf("kept %s\n", project.c_str());
    else
        fs::remove_all(project);
    return 0;
}
