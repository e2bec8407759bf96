// Git's conflict regions in a page's text: the reading view shows them, the rich editor turns them
// into blocks to settle, and the merge banner counts them. DOM-free, so the reading view's worker
// reads them too; how a region looks is ui/ConflictSides.
export { conflictSource, findConflictRegions } from "./conflictRegions";
export type { ConflictRegion } from "./conflictRegions";
