// The page tree of the sidebar: its rows, context menu and the new-page and delete dialogs.
export { DocTree } from "./DocTree";
