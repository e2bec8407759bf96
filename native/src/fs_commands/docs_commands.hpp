#pragma once

#include "dispatch/command_types.hpp"

namespace vd {

// list_docs, read_doc, write_doc, create_doc, create_subpage, create_folder, list_assets,
// write_asset, reveal_path.
void register_docs_commands(CommandTable& table);

}  // namespace vd
