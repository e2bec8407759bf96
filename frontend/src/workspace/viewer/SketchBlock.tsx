// A sketch block of a page, drawn by the sketch view element. The element and its layout engine
// load with the first sketch a window shows; until then (or if they cannot load) the block shows
// the code it is. A block is drawn once it comes near the viewport, so a page of many sketches
// opens as fast as its text.
import { createElement, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import { loadSketchElements } from "../../sketch/loadSketchElements";
import { useNearViewport } from "../../sketch/useNearViewport";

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
  const frame = useRef<HTMLDivElement>(null);
  const view = useRef<ViewElement>(null);
  const near = useNearViewport(frame);

  useEffect(() => {
    if (!near) return;
    let live = true;
    loadSketchElements().then(
      (loaded) => live && setDom(loaded),
      // The loader has already said why on the console.
      () => live && setFailed(true),
    );
    return () => {
      live = false;
    };
  }, [near]);

  // The components of the page's other sketches; this block's own come from its own text.
  const components = useMemo(() => (dom && imports.length > 0 ? dom.componentsForSketch(dom.sharedComponentDefs(imports), code) : undefined), [dom, imports, code]);

  // Before the element's first drawing (queued when it is connected, run after this commit), so
  // it draws once with everything in place rather than once without the components.
  useLayoutEffect(() => {
    const element = view.current;
    if (element && element.importedComponents !== components) element.importedComponents = components;
  }, [components, dom]);

  if (failed) {
    return (
      <pre>
        <code className={page === undefined ? "language-fendra" : `language-fendra:${page}`}>{code}</code>
      </pre>
    );
  }
  return (
    <div ref={frame} className="sketch-frame not-prose my-4 rounded-lg border border-zinc-200 bg-white p-3 dark:border-zinc-800 dark:bg-zinc-950">
      {dom ? (
        // The whole sketch shows, drawn smaller when it is wider than the column.
        createElement("fendra-view", { ref: view, code, fit: "content", ...(page ? { page } : {}) })
      ) : (
        // The room a sketch of the default size takes, so drawing it moves nothing below.
        <div className="aspect-[860/600] w-full max-w-[860px]" aria-busy="true" />
      )}
    </div>
  );
}
