/**
 * Where the page being edited sits, as the conversions need it: how an image source written in
 * the page is shown, and what to write for an image that is shown from a local address.
 */
export interface PageContext {
  /** The address the web view loads an image written as `src` from; null leaves `src` as it is. */
  imageAddress(src: string): string | null;
  /** The source to write for an image shown from `address`; null when it is no file of the docs. */
  writtenSource(address: string): string | null;
  /** A docs-relative path (as uploads answer it) as this page writes it. */
  fromDocsPath(docsPath: string): string;
}

/** For conversions that have no page: every source stays as written. */
export const NO_PAGE: PageContext = {
  imageAddress: () => null,
  writtenSource: () => null,
  fromDocsPath: (docsPath) => docsPath,
};
