#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/json.hpp"
#include "support/commands.hpp"
#include "support/temp_dir.hpp"

namespace vd::test {

// A project folder with an empty docs root, and HOME pointed into the temporary folder.
class DocsProject : public ::testing::Test {
  protected:
    TempDir tmp;
    ScopedEnv home{"HOME", (tmp / "home").c_str()};
    std::string root = tmp / "project";
    std::string docs = tmp / "project/.project/docs";

    DocsProject() { make_dirs(docs); }

    // Writes docs-relative files; a path ending in "/" makes a folder.
    void files(const std::vector<std::pair<std::string, std::string>>& entries) const {
        for (const auto& [rel, content] : entries) {
            if (!rel.empty() && rel.back() == '/')
                make_dirs(docs + "/" + rel);
            else
                write_file(docs + "/" + rel, content);
        }
    }

    // Calls a command with projectRoot and the given further arguments.
    Result<Json> run(const std::string& name, Json args = Json::object()) const {
        Json full = Json::object();
        full["projectRoot"] = root;
        for (auto& [key, value] : args.items())
            full[key] = value;
        return call(name, full);
    }

    // The error text of a call that must fail ("<succeeded>" otherwise).
    std::string error_of(const std::string& name, Json args = Json::object()) const {
        auto outcome = run(name, std::move(args));
        return outcome ? "<succeeded: " + outcome->dump() + ">" : outcome.error().text;
    }
};

}  // namespace vd::test
