/*
 * Adds the commands that delete and move a page to the command table, with handlers that pass
 * their arguments on by position and run on PageQueue.
 */
#include "fs_commands/move_commands.hpp"

#include "fs_commands/doc_delete.hpp"
#include "fs_commands/doc_move.hpp"

namespace vd {

void register_move_commands(CommandTable& table) {
    using K = ArgKind;
    table.add({"delete_doc",
               {{"projectRoot", K::Text}, {"relPath", K::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   return delete_doc(a.text(0), a.text(1));
               }),
               RunsOn::PageQueue});
    table.add({"move_doc",
               {{"projectRoot", K::Text},
                {"srcRel", K::Text},
                {"destParentRel", K::Text},
                {"destPosition", K::Index}},
               SyncHandler([](const CommandArgs& a, CommandContext&) {
                   // destPosition is declared as Index, so it is read with index(3) and not
                   // text(3).
                   return move_doc(a.text(0), a.text(1), a.text(2), a.index(3));
               }),
               RunsOn::PageQueue});
}

}  // namespace vd
