// A sketch block of a page, drawn by the sketch view element. The element and its layout engine
// load with the first sketch a window shows; until then (or if they cannot load) the block shows
// the code it is.
import { createElement, useEffect, useRef, useState } from "react";
import { loadSketchElements } from "../../sketch/loadSketchElements";

export interface SketchBlockProps {
  /** The block's sketch text. */
  code: string;
  /** The name after "fendra:" in the fence, when there is one. */
  page: string | undefined;
  /** What the page's sketches may use, as sketch fences (the same list for every block). */
  imports: readonly string[];
}

type SketchDom = Awaited<ReturnType<typeof loadSketchElements>>;
type ViewElement = HTMLElement & { importedComponents?: unknown };

export function SketchBlock({ code, page, imports }: SketchBlockProps) {
  const [dom, setDom] = useState<SketchDom | null>(null);
  const [failed, setFailed] = useState(false);
  const view = useRef<ViewElement>(null);

  useEffect(() => {
    let live = true;
    loadSketchElements().then(
      (loaded) => live && setDom(loaded),
      // The loader has already said why on the console.
      () => live && setFailed(true),
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    const element = view.current;
    if (!element || !dom) return;
    element.importedComponents = imports.length > 0 ? dom.sharedComponentDefs(imports) : undefined;
    element.setAttribute("code", code);
    if (page) element.setAttribute("page", page);
    else element.removeAttribute("page");
  }, [dom, code, page, imports]);

  if (failed) {
    return (
      <pre>
        <code className={page === undefined ? "language-fendra" : `language-fendra:${page}`}>{code}</code>
      </pre>
    );
  }
  return (
    <div className="sketch-frame not-prose my-4 overflow-x-auto rounded-lg border border-zinc-200 bg-white p-3 dark:border-zinc-800 dark:bg-zinc-950">
      {dom ? createElement("fendra-view", { ref: view }) : <div className="h-24" aria-busy="true" />}
    </div>
  );
}
