#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.hpp"

namespace vd::test {

// A minisign key pair made with Debian's `minisign` for the test, and signatures made with it.
class MinisignKeys {
  public:
    MinisignKeys() {
        const std::string command = "minisign -G -W -p '" + dir_ / "key.pub" + "' -s '" +
                                    dir_ / "key.sec" + "' </dev/null >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "minisign -G failed (is minisign installed?)";
    }

    // The public key file, as the settings hold it (the file's text).
    std::string public_key_file() const { return read_file(dir_ / "key.pub"); }

    // Signs `file`; `legacy` makes the old "Ed" form that signs the bytes themselves.
    std::string sign(const std::string& file, bool legacy = false,
                     const std::string& trusted_comment = "timestamp:1 file:verdalune-docs") const {
        const std::string sig = dir_ / "out.minisig";
        const std::string command = std::string("minisign -S ") + (legacy ? "-l " : "") + "-s '" +
                                    dir_ / "key.sec" + "' -m '" + file + "' -x '" + sig +
                                    "' -t '" + trusted_comment + "' </dev/null >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "minisign -S failed";
        return read_file(sig);
    }

  private:
    TempDir dir_;
};

}  // namespace vd::test
