import { useLayoutEffect } from "react";

/** Whether the page column shows anything yet: text, a picture, a drawing or an editor. */
export function showsContent(element: Element): boolean {
  return (element.textContent ?? "").trim() !== "" || element.querySelector("img, svg, canvas, .cm-editor, .ProseMirror") !== null;
}

/**
 * Reports once that the page view beside it has drawn. It sits inside the same suspense
 * boundary as the view, so it commits only with the view's loaded code; a view that fills in
 * after its first commit is waited for until `container` shows content.
 */
export function PageDrawn({ container, onDrawn }: { container: () => Element | null; onDrawn: () => void }) {
  useLayoutEffect(() => {
    const element = container();
    if (!element || showsContent(element)) {
      onDrawn();
      return;
    }
    const observer = new MutationObserver(() => {
      if (!showsContent(element)) return;
      observer.disconnect();
      onDrawn();
    });
    observer.observe(element, { childList: true, subtree: true, characterData: true });
    return () => observer.disconnect();
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per page view: the report is about its first drawing
  }, []);
  return null;
}
