// The links and pictures of a rendered page body: their addresses in the window, and where a
// click on a link goes. The renderer leaves each link's and picture's filtered address in an
// attribute; the rules for what it points at are the page-text rules (docLinks).
import { open_local_file } from "../../native/commands";
import { writtenAddress } from "../../shell/contentLinks";
import { openExternal } from "../../shell/externalLinks";
import { docFilePath } from "../pageText";
import { imageSource, linkTarget } from "./docLinks";
import { IMAGE_ATTRIBUTE, LINK_ATTRIBUTE } from "./render/protocol";

export interface BodyPage {
  projectRoot: string;
  /** The page's docs-relative path. */
  docPath: string;
}

/** Gives the links of `element` their addresses and loads its local pictures from the tree. */
export function finishAddresses(element: HTMLElement, page: BodyPage): void {
  for (const link of element.querySelectorAll(`a[${LINK_ATTRIBUTE}]`)) {
    const target = linkTarget(page.docPath, link.getAttribute(LINK_ATTRIBUTE) || undefined);
    if (target.kind === "none") link.removeAttribute(LINK_ATTRIBUTE);
    else link.setAttribute("href", target.href);
  }
  for (const image of element.querySelectorAll(`img[${IMAGE_ATTRIBUTE}]`)) {
    const source = imageSource(page.projectRoot, page.docPath, image.getAttribute(IMAGE_ATTRIBUTE) || undefined);
    image.removeAttribute(IMAGE_ATTRIBUTE);
    if (source !== undefined) image.setAttribute("src", source);
  }
}

function openFile(projectRoot: string, path: string) {
  const file = docFilePath(projectRoot, path);
  open_local_file(file).catch((error: unknown) =>
    // Nothing on the page depends on it; the reason goes to the console.
    console.error(`Couldn't open ${file}:`, error),
  );
}

/**
 * The address a link of the body stands for: the renderer's filtered address for a link of the
 * text, the written one for a link drawn by a diagram or a sketch.
 */
function linkAddress(link: Element): string | undefined {
  return (link.hasAttribute(LINK_ATTRIBUTE) ? link.getAttribute(LINK_ATTRIBUTE) : writtenAddress(link)) || undefined;
}

/**
 * Follows a click on the link `link` of the page, wherever in the body it is drawn (the text, a
 * diagram, a sketch): a page of the tree is selected (and scrolled to its fragment), a web address
 * goes to the system's browser, another file of the tree to the desktop. Answers false for a link
 * the web view follows itself (a place on this page); any other link it takes, even one that leads
 * nowhere, so the web view never goes there itself.
 */
export function followLink(
  link: Element,
  page: BodyPage,
  onOpenPage: (path: string, fragment: string) => void,
): boolean {
  const target = linkTarget(page.docPath, linkAddress(link));
  if (target.kind === "anchor") return false;
  if (target.kind === "none") return true;
  if (target.kind === "external") openExternal(target.href);
  else if (target.kind === "page") onOpenPage(target.path, target.fragment);
  else openFile(page.projectRoot, target.path);
  return true;
}
