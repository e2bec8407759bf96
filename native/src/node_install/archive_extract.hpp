#pragma once

#include <string>

#include "common/result.hpp"

namespace vd {

// Unpacks the Node.js archive (tar.xz; zip too) into `dest`, created with its parents. Every
// entry must stay inside `dest`: absolute names, ".." components, links whose target leaves it,
// hard links to anything but a regular file inside it, writes through a link, devices, FIFOs and
// sockets stop the extraction. Entries written before a failure stay. Errors: "open archive: ..."
// (the file), "open zip: ..." (not a readable archive), "unzip: ..." (an entry).
Status extract_archive(const std::string& archive_path, const std::string& dest);

}  // namespace vd
