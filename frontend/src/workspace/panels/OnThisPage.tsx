// The reading view's right panel: the page's headings, the one nearest the top of the view
// emphasised as the reader scrolls.
import { List } from "lucide-react";
import { useEffect, useState } from "react";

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

export function OnThisPage({ headings, scrollContainer }: OnThisPageProps) {
  const [active, setActive] = useState<string | null>(headings[0]?.slug ?? null);

  useEffect(() => setActive(headings[0]?.slug ?? null), [headings]);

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
    for (const heading of headings) {
      const element = scrollContainer.querySelector(`[id="${CSS.escape(heading.slug)}"]`);
      if (element) observer.observe(element);
    }
    return () => observer.disconnect();
  }, [headings, scrollContainer]);

  if (headings.length === 0) return null;

  const go = (slug: string) => {
    const element = scrollContainer?.querySelector<HTMLElement>(`[id="${CSS.escape(slug)}"]`);
    if (element && scrollContainer) {
      const top = element.getBoundingClientRect().top - scrollContainer.getBoundingClientRect().top + scrollContainer.scrollTop;
      scrollContainer.scrollTo({ top, behavior: "smooth" });
    }
    setActive(slug);
  };

  return (
    <nav aria-label="On this page" className="relative text-sm">
      <h2 className="sticky top-0 flex items-center gap-1.5 bg-inherit py-2 text-xs font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400">
        <List size={14} aria-hidden />
        On this page
      </h2>
      <ul className="space-y-0.5">
        {headings.map((heading, index) => (
          <li key={`${heading.slug}-${index}`}>
            <button
              type="button"
              title={heading.text}
              aria-current={heading.slug === active ? "location" : undefined}
              onClick={() => go(heading.slug)}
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
    </nav>
  );
}
