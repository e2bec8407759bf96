// Links inside content a window shows from a page (its rendered text, diagrams, sketches, the
// rich editor's pieces) are followed by the program's rules, never by the web view itself: a link
// the web view followed would take the window to wherever the page's author pointed it.
const XLINK = "http://www.w3.org/1999/xlink";

/** The address a link element was written with: an SVG link's `href` or `xlink:href`, an HTML link's `href`. */
export function writtenAddress(link: Element): string | undefined {
  return link.getAttribute("href") ?? link.getAttributeNS(XLINK, "href") ?? undefined;
}

/** The innermost link (HTML or SVG, shadow roots included) on the event's way from its target up to `root`. */
function linkOnPath(event: Event, root: Element): Element | null {
  for (const node of event.composedPath()) {
    if (node === root) return null;
    if (node instanceof Element && node.localName === "a") return node;
  }
  return null;
}

/**
 * Hands every click on a link inside `root` (Enter on a focused link clicks it too) to `follow`,
 * which answers whether it took it; a link it leaves alone (a place on the same page) the web view
 * follows itself. A middle click opens nothing: a page gets no second window. Listens before
 * anything inside, so no handler of the content sees the click first. Answers the function that
 * stops listening.
 */
export function routeContentLinks(root: Element, follow: (link: Element) => boolean): () => void {
  const onClick = (event: Event) => {
    const link = linkOnPath(event, root);
    if (link && follow(link)) event.preventDefault();
  };
  const onMiddleClick = (event: Event) => {
    if (event instanceof MouseEvent && event.button === 1 && linkOnPath(event, root)) event.preventDefault();
  };
  root.addEventListener("click", onClick, true);
  root.addEventListener("auxclick", onMiddleClick, true);
  return () => {
    root.removeEventListener("click", onClick, true);
    root.removeEventListener("auxclick", onMiddleClick, true);
  };
}
