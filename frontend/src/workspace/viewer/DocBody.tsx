// A page body in the reading view. The renderer (a worker for a long page) turns the Markdown
// into HTML slices; the first, about a screen, shows as soon as it is ready and the rest follows a
// few slices per turn. Diagrams, sketches and conflict regions are components mounted into their placeholders;
// links, theirs included, are followed through one listener on the whole body.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { finishAddresses, followLink, type BodyPage } from "./bodyLinks";
import { DocBlockView } from "./DocBlockView";
import { scrollParent } from "../../shared/scrollParent";
import { nextJob, pageRenderer } from "./render/pageRenderer";
import { routeContentLinks } from "../../shell/contentLinks";
import { BLOCK_ATTRIBUTE, type DocBlock, type PageCode } from "./render/protocol";
import { SlicesNearViewport } from "./render/slicesNearViewport";
import { SliceWriter } from "./render/sliceWriter";

export type BodyProgress = "first" | "done";

export interface DocBodyProps extends BodyPage {
  body: string;
  /** Show git conflict regions as blocks (the page is in a merge's conflict list). */
  conflicts: boolean;
  /** What every sketch block of the page may use, as sketch fences. */
  sketchImports: readonly string[];
  /** Selects a page; `fragment` names the heading to scroll to once it shows. */
  onOpenPage: (path: string, fragment: string) => void;
  /** The first slice is on the page, then every slice is. */
  onProgress?: (progress: BodyProgress) => void;
}

interface Mount {
  key: string;
  element: Element;
  block: DocBlock;
}

export function DocBody({ projectRoot, docPath, body, conflicts, sketchImports, onOpenPage, onProgress }: DocBodyProps) {
  const container = useRef<HTMLDivElement>(null);
  const writer = useRef<SliceWriter | null>(null);
  const shownPage = useRef<string | null>(null);
  const mountsBySlice = useRef(new Map<Element, Mount[]>());
  const [mounts, setMounts] = useState<readonly Mount[]>([]);
  const [failure, setFailure] = useState<string | null>(null);
  const latest = useRef({ projectRoot, docPath, onOpenPage, onProgress });
  latest.current = { projectRoot, docPath, onOpenPage, onProgress };

  // Before the paint: another page's body never shows under this page's title.
  useLayoutEffect(() => {
    const element = container.current;
    if (!element) return;
    const renderer = pageRenderer();
    const job = nextJob();
    const page: BodyPage = { projectRoot, docPath };
    const pageKey = `${projectRoot}\n${docPath}`;
    const samePage = shownPage.current === pageKey;
    shownPage.current = pageKey;
    setFailure(null);
    element.dataset.renderState = "rendering";

    // The page's code blocks by id, for the renderer to highlight when they come near.
    const code = new Map<string, PageCode>();
    const nearby = new SlicesNearViewport(scrollParent(element), (ids) =>
      renderer.post({ type: "highlight", job, code: ids.flatMap((id) => code.get(id) ?? []) }),
    );
    const publishMounts = () => setMounts([...mountsBySlice.current.values()].flat());
    let firstShown = false;
    const progress = (state: BodyProgress) => latest.current.onProgress?.(state);
    writer.current ??= new SliceWriter(element);
    writer.current.begin(samePage, {
      prepare: (wrapper) => finishAddresses(wrapper, page),
      shown: (wrapper, slice, kept) => {
        nearby.watch(wrapper);
        if (!kept && slice.blocks.length > 0) {
          const placed = slice.blocks.flatMap(({ id, block }) => {
            const placeholder = wrapper.querySelector(`[${BLOCK_ATTRIBUTE}="${id}"]`);
            return placeholder ? [{ key: `${job}:${id}`, element: placeholder, block }] : [];
          });
          mountsBySlice.current.set(wrapper, placed);
          publishMounts();
        }
        if (!firstShown) {
          firstShown = true;
          progress("first");
        }
      },
      removed: (wrapper) => {
        nearby.forget(wrapper);
        if (mountsBySlice.current.delete(wrapper)) publishMounts();
      },
      done: () => {
        element.dataset.renderState = "done";
        progress("done");
      },
    });

    const stopListening = renderer.listen((message) => {
      if (message.job !== job) return;
      element.dataset.renderer = renderer.where;
      if (message.type === "slice") {
        for (const block of message.code) code.set(block.id, block);
        writer.current?.add(message);
      }
      else if (message.type === "done") writer.current?.finish(message.slices);
      else if (message.type === "highlighted") writer.current?.highlighted(message.code);
      else {
        writer.current?.stop();
        element.dataset.renderState = "failed";
        setFailure(message.message);
      }
    });
    renderer.post({ type: "render", job, body, conflicts });
    return () => {
      stopListening();
      renderer.post({ type: "cancel", job });
      writer.current?.stop();
      nearby.stop();
    };
  }, [projectRoot, docPath, body, conflicts]);

  // Every link of the body, the diagrams' and sketches' mounted into it included, goes through
  // the page's link rules.
  useEffect(() => {
    const element = container.current;
    if (!element) return;
    return routeContentLinks(element, (link) => {
      const { onOpenPage: open, ...page } = latest.current;
      return followLink(link, page, open);
    });
  }, []);

  return (
    <>
      {failure !== null && (
        <p role="alert" className="mb-4 rounded-md border border-red-300 bg-red-50 p-3 text-sm text-red-800 dark:border-red-900 dark:bg-red-950/40 dark:text-red-200">
          This page could not be drawn: {failure}
        </p>
      )}
      {/* The renderer's slices live in here; React only owns the element itself. */}
      <div ref={container} className="prose-doc" />
      {mounts.map((mount) => createPortal(<DocBlockView block={mount.block} sketchImports={sketchImports} />, mount.element, mount.key))}
    </>
  );
}
