// The two editors of a page: the rich editor (one file per node, in rich/) and the Markdown
// source editor (markdown/). Each is most of a chunk of its own, loaded the first time it shows.
export const loadRichEditor = () => import("./rich/RichEditor");
export const loadMarkdownEditor = () => import("./markdown/MarkdownEditor");
