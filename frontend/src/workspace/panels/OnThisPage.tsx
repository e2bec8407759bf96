// The reading view's right panel: the page's headings, the one nearest the top of the view
// emphasised as the reader scrolls.
import { List } from "lucide-react";
import { memo, useCallback, useEffect, useMemo, useRef, useState } from "react";
import { scrollParent } from "../../shared/scrollParent";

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

// A page with thousands of headings has its list drawn a run of entries at a time, as a run
// comes near the panel's view; until then it is an empty list of its height. Drawing them all
// (even a few hundred a frame) held the window for seconds while a long page was coming in. A
// run is about two panels high: the first one is drawn with the page.
export const HEADINGS_PER_RUN = 60;
/** The height of an entry, for a run not drawn yet. */
const ENTRY_PX = 30;
/** How far below and above the panel's visible part runs are drawn already. */
const RUNS_AHEAD = "1000px 0px";
// Without the observer (a test page) every run is drawn.
const canWatch = () => typeof IntersectionObserver !== "undefined";

export function OnThisPage({ headings, scrollContainer }: OnThisPageProps) {
  const [active, setActive] = useState<string | null>(headings[0]?.slug ?? null);
  const [drawn, setDrawn] = useState<{ headings: readonly OnThisPageHeading[]; runs: ReadonlySet<number> }>({ headings, runs: new Set([0]) });
  const drawnRuns = drawn.headings === headings ? drawn.runs : null;
  const nav = useRef<HTMLElement>(null);
  const [runWatch, setRunWatch] = useState<IntersectionObserver | null>(null);

  useEffect(() => setActive(headings[0]?.slug ?? null), [headings]);

  const listed = headings.length > 0;
  useEffect(() => {
    if (!listed || !nav.current || !canWatch()) return;
    const observer = new IntersectionObserver(
      (entries) => {
        const near = entries.filter((entry) => entry.isIntersecting).map((entry) => Number((entry.target as HTMLElement).dataset.run));
        if (near.length === 0) return;
        setDrawn((current) => ({ headings: current.headings, runs: new Set([...current.runs, ...near]) }));
      },
      { root: scrollParent(nav.current), rootMargin: RUNS_AHEAD },
    );
    setRunWatch(observer);
    return () => {
      observer.disconnect();
      setRunWatch(null);
    };
  }, [listed]);

  useEffect(() => setDrawn((current) => (current.headings === headings ? current : { headings, runs: new Set([0]) })), [headings]);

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
  const runs = useMemo(
    () =>
      Array.from({ length: Math.ceil(headings.length / HEADINGS_PER_RUN) }, (_, run) =>
        headings.slice(run * HEADINGS_PER_RUN, (run + 1) * HEADINGS_PER_RUN),
      ),
    [headings],
  );

  if (headings.length === 0) return null;

  return (
    <nav ref={nav} aria-label="On this page" className="relative text-sm">
      <h2 className="sticky top-0 flex items-center gap-1.5 bg-inherit py-2 text-xs font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400">
        <List size={14} aria-hidden />
        On this page
      </h2>
      {runs.map((entries, run) => (
        <HeadingRun
          key={run}
          run={run}
          entries={entries}
          drawn={!canWatch() || run === 0 || (drawnRuns?.has(run) ?? false)}
          watch={runWatch}
          active={entries.some((heading) => heading.slug === active) ? active : null}
          onGo={go}
        />
      ))}
    </nav>
  );
}

interface HeadingRunProps {
  /** The run's place in the list. */
  run: number;
  entries: readonly OnThisPageHeading[];
  /** Its entries are drawn; otherwise it is an empty list of their height. */
  drawn: boolean;
  /** Watches an undrawn run for coming near the view. */
  watch: IntersectionObserver | null;
  /** The emphasised slug when it is in this run. */
  active: string | null;
  onGo: (slug: string) => void;
}

const HeadingRun = memo(function HeadingRun({ run, entries, drawn, watch, active, onGo }: HeadingRunProps) {
  const list = useRef<HTMLUListElement>(null);
  useEffect(() => {
    const element = list.current;
    if (drawn || !watch || !element) return;
    watch.observe(element);
    return () => watch.unobserve(element);
  }, [drawn, watch]);
  const first = run * HEADINGS_PER_RUN;
  return (
    <ul
      ref={list}
      data-run={run}
      className={run > 0 ? "mt-0.5 [&>li+li]:mt-0.5" : "[&>li+li]:mt-0.5"}
      style={drawn ? undefined : { height: entries.length * ENTRY_PX }}
    >
      {drawn && entries.map((heading, index) => (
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
    </ul>
  );
});
