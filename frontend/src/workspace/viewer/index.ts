// The reading view: a page rendered off the main thread, with its diagrams and sketches. Its code
// is a chunk of its own, loaded the first time a page is shown.
export const loadDocViewer = () => import("./DocViewer");
