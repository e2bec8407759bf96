// The reading view's right panel: the page's headings, the one nearest the top of the view
// emphasised as the reader scrolls.
import { List } from "lucide-react";
import { memo, useCallback, useEffect, useMemo, useState } from "react";

export interface OnThisPageHeading {
  text: string;
  slug: string;
  level: number;
}

export interface OnThisPageProps {
  headings: readonly OnThisPageHeading[];
  /** The middle column, which scrolls the page. */
  scrollContainer: HTMLElement | null;
}

/** Of the reported entries that intersect, the one nearest the top; null when none does. */
export function nearestToTop(entries: readonly { isIntersecting: boolean; top: number; id: string }[]): string | null {
  let best: { top: number; id: string } | null = null;
  for (const entry of entries) {
    if (entry.isIntersecting && (best === null || entry.top < best.top)) best = entry;
  }
  return best?.id ?? null;
}

// A page with thousands of headings gets its list a few hundred entries a frame, each run of
// entries drawn once: drawing them all in one go held the window for seconds.
const RUN = 200;
const FRAME_MS = 16;

export function OnThisPage({ headings, scrollContainer }: OnThisPageProps) {
  const [active, setActive] = useState<string | null>(headings[0]?.slug ?? null);
  const [shown, setShown] = useState({ headings, count: RUN });
  const count = shown.headings === headings ? shown.count : RUN;

  useEffect(() => setActive(headings[0]?.slug ?? null), [headings]);

  useEffect(() => {
    if (count >= headings.length) return;
    const timer = setTimeout(() => setShown({ headings, count: count + RUN }), FRAME_MS);
    return () => clearTimeout(timer);
  }, [headings, count]);

  useEffect(() => {
    if (!scrollContainer || headings.length === 0 || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        const id = nearestToTop(
          entries.map((e) => ({ isIntersecting: e.isIntersecting, top: e.boundingClientRect.top, id: e.target.id })),
        );
        if (id !== null) setActive(id);
      },
      { root: scrollContainer, rootMargin: "0px 0px -70% 0px", threshold: 0 },
    );
    const slugs = new Set(headings.map((heading) => heading.slug));
    const headingsIn = (node: Node): Element[] => {
      if (!(node instanceof Element)) return [];
      const found = [...node.querySelectorAll("h2[id], h3[id]")];
      if (node.matches("h2[id], h3[id]")) found.push(node);
      return found.filter((element) => slugs.has(element.id));
    };
    // A heading is watched only while the part of the page it stands in (its parent: a slice of
    // the reading view) is near the view. Watching every heading of a long page had the engine
    // place thousands of them on every frame, laying out the parts it would otherwise skip.
    const partsOf = (node: Node) => new Set(headingsIn(node).map((heading) => heading.parentElement ?? heading));
    const near = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          for (const heading of headingsIn(entry.target)) {
            if (entry.isIntersecting) observer.observe(heading);
            else observer.unobserve(heading);
          }
        }
      },
      { root: scrollContainer, rootMargin: "100% 0px", threshold: 0 },
    );
    for (const part of partsOf(scrollContainer)) near.observe(part);
    // The reading view shows a long page in slices, after this runs: parts are watched as they
    // arrive.
    const arrivals = new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) for (const part of partsOf(node)) near.observe(part);
        for (const node of record.removedNodes) {
          for (const part of partsOf(node)) near.unobserve(part);
          for (const heading of headingsIn(node)) observer.unobserve(heading);
        }
      }
    });
    arrivals.observe(scrollContainer, { childList: true, subtree: true });
    return () => {
      arrivals.disconnect();
      near.disconnect();
      observer.disconnect();
    };
  }, [headings, scrollContainer]);

  const go = useCallback(
    (slug: string) => {
      const element = scrollContainer?.querySelector<HTMLElement>(`[id="${CSS.escape(slug)}"]`);
      if (element && scrollContainer) {
        const top = element.getBoundingClientRect().top - scrollContainer.getBoundingClientRect().top + scrollContainer.scrollTop;
        scrollContainer.scrollTo({ top, behavior: "smooth" });
      }
      setActive(slug);
    },
    [scrollContainer],
  );
  const runs = useMemo(() => Array.from({ length: Math.ceil(headings.length / RUN) }, (_, run) => headings.slice(run * RUN, (run + 1) * RUN)), [headings]);

  if (headings.length === 0) return null;

  return (
    <nav aria-label="On this page" className="relative text-sm">
      <h2 className="sticky top-0 flex items-center gap-1.5 bg-inherit py-2 text-xs font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400">
        <List size={14} aria-hidden />
        On this page
      </h2>
      <ul className="flex flex-col gap-0.5">
        {runs.slice(0, Math.ceil(count / RUN)).map((entries, run) => (
          <HeadingRun
            key={run}
            entries={entries}
            first={run * RUN}
            active={entries.some((heading) => heading.slug === active) ? active : null}
            onGo={go}
          />
        ))}
      </ul>
    </nav>
  );
}

interface HeadingRunProps {
  entries: readonly OnThisPageHeading[];
  /** The index of the first entry in the whole list. */
  first: number;
  /** The emphasised slug when it is in this run. */
  active: string | null;
  onGo: (slug: string) => void;
}

const HeadingRun = memo(function HeadingRun({ entries, first, active, onGo }: HeadingRunProps) {
  return (
    <>
      {entries.map((heading, index) => (
        <li key={`${heading.slug}-${first + index}`}>
          <button
            type="button"
            title={heading.text}
            aria-current={heading.slug === active ? "location" : undefined}
            onClick={() => onGo(heading.slug)}
            style={{ paddingLeft: `${0.5 + (heading.level - 2) * 0.9}rem` }}
            className={
              "block w-full truncate rounded py-1 pr-2 text-left transition-colors " +
              (heading.slug === active
                ? "bg-sky-50 font-medium text-sky-700 dark:bg-sky-950/50 dark:text-sky-300"
                : "text-zinc-600 hover:text-zinc-900 dark:text-zinc-400 dark:hover:text-zinc-100")
            }
          >
            {heading.text}
          </button>
        </li>
      ))}
    </>
  );
});
