import type { Heading } from "../pageText/headings";

export interface OnThisPageProps {
  headings: Heading[];
  /** The middle column, which scrolls the page. */
  scrollContainer: HTMLElement | null;
}

/** The headings of the page; the list with scroll-following comes with the page panels. */
export function OnThisPage(_props: OnThisPageProps) {
  return null;
}
