/*
 * Adds the page, folder and asset commands to the command table, each with a name, a typed
 * argument list and a synchronous handler. A handler picks its arguments by position, so the
 * indexes it passes on must follow the order of the argument list beside it. The handlers leave
 * the context unused and return the called function's result unchanged.
 */
#include "fs_commands/docs_commands.hpp"

#include "fs_commands/assets.hpp"
#include "fs_commands/doc_files.hpp"
#include "fs_commands/doc_tree.hpp"
#include "fs_commands/page_create.hpp"
#include "fs_commands/reveal.hpp"

namespace vd {

void register_docs_commands(CommandTable& table) {
    using K = ArgKind;
    table.add(
        {"list_docs",
         {{"projectRoot", K::Text}},
         SyncHandler([](const CommandArgs& a, CommandContext&) { return list_docs(a.text(0)); }),
         RunsOn::PageQueue});
    table.add({"read_doc",
               {{"projectRoot", K::Text}, {"relPath", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return read_doc(a.text(0), a.text(1));
               }),
               RunsOn::PageQueue});
    // expectedBase is the one optional argument here: its OptionalText kind goes with
    // optional_text(3) in the handler, so the two must change together.
    table.add({"write_doc",
               {{"projectRoot", K::Text},
                {"relPath", K::Text},
                {"content", K::Text},
                {"expectedBase", K::OptionalText}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return write_doc(a.text(0), a.text(1), a.text(2), a.optional_text(3));
               }),
               RunsOn::PageQueue});
    table.add({"create_doc",
               {{"projectRoot", K::Text}, {"parentRel", K::Text}, {"title", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return create_doc(a.text(0), a.text(1), a.text(2));
               }),
               RunsOn::PageQueue});
    // Index 1 is a page here but a folder in create_doc above. Both are plain text, so swapping
    // the two calls would still compile.
    table.add({"create_subpage",
               {{"projectRoot", K::Text}, {"parentDocRel", K::Text}, {"title", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return create_subpage(a.text(0), a.text(1), a.text(2));
               }),
               RunsOn::PageQueue});
    table.add({"create_folder",
               {{"projectRoot", K::Text}, {"parentRel", K::Text}, {"name", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return create_folder(a.text(0), a.text(1), a.text(2));
               }),
               RunsOn::PageQueue});
    table.add(
        {"list_assets",
         {{"projectRoot", K::Text}},
         SyncHandler([](const CommandArgs& a, CommandContext&) { return list_assets(a.text(0)); }),
         RunsOn::PageQueue});
    table.add({"write_asset",
               {{"projectRoot", K::Text}, {"filename", K::Text}, {"base64", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return write_asset(a.text(0), a.text(1), a.text(2));
               }),
               RunsOn::PageQueue});
    // Index 0 is the path itself, as this command takes no projectRoot. It is also the only one
    // here that runs on Worker instead of PageQueue.
    table.add(
        {"reveal_path",
         {{"path", K::Text}},
         SyncHandler([](const CommandArgs& a, CommandContext&) { return reveal_path(a.text(0)); }),
         RunsOn::Worker});
}

}  // namespace vd
