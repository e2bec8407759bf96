// Images: inline, shown from the docs folder through the web view's asset address while the page
// keeps the path as it was written ("data-rel-src"); data addresses are never loaded.
import { Extension } from "@tiptap/core";
import Image from "@tiptap/extension-image";
import { Renderer, type RendererObject, type Tokens } from "marked";
import type TurndownService from "turndown";
import { linkFormOf, noteReferenceTargets } from "./link";
import { hintAttribute, withHints } from "./markdownHints";
import { markdownDestination, markdownTitle, referenceForm } from "./starterKit";
import type { PageContext } from "./pageContext";
import { verbatimInlineHtml } from "./verbatimInline";

export const imageExtensions = [
  Image.configure({ inline: true, allowBase64: false }),
  Extension.create({
    name: "imagePagePath",
    addGlobalAttributes() {
      return [
        {
          types: ["image"],
          attributes: {
            relSrc: {
              default: null,
              parseHTML: (element) => element.getAttribute("data-rel-src"),
              renderHTML: (attributes) => (attributes.relSrc ? { "data-rel-src": attributes.relSrc } : {}),
            },
            mdForm: hintAttribute("mdForm", "data-md-form"),
            mdLabel: hintAttribute("mdLabel", "data-md-label"),
            mdTarget: hintAttribute("mdTarget", "data-md-target"),
          },
        },
      ];
    },
  }),
];

/** A source the editor must not load: a data address. */
export function isRefusedImageSource(src: string): boolean {
  return /^\s*data:/i.test(src);
}

/** The converter's rule for images: a refused source stays as written; the rest carry their form. */
export const imageReading: RendererObject = {
  image(token: Tokens.Image) {
    if (isRefusedImageSource(token.href)) return verbatimInlineHtml(token.raw);
    return withHints(Renderer.prototype.image.call(this, token), linkFormOf(token.raw.slice(1)));
  },
};

/**
 * The images of the converter's HTML: a reference notes the source it was read with, then every
 * image is shown from its file.
 */
export function finishImages(root: ParentNode, page: PageContext): void {
  noteReferenceTargets(root, "img");
  showImagesFromFiles(root, page);
}

/** Shows every image of the page from its file, keeping the written source beside it. */
export function showImagesFromFiles(root: ParentNode, page: PageContext): void {
  for (const img of Array.from(root.querySelectorAll("img[src]"))) {
    const src = img.getAttribute("src") ?? "";
    const address = page.imageAddress(src);
    if (address === null) continue;
    img.setAttribute("data-rel-src", src);
    img.setAttribute("src", address);
  }
}

/**
 * Puts the sources the page should hold back into the images: the written source where one is
 * kept, else the docs path of a local address, else the stored path of an upload. An image whose
 * upload has not finished is left out, so no temporary address reaches the page.
 */
export function writeImageSources(root: ParentNode, page: PageContext, uploads: ReadonlyMap<string, string>): void {
  for (const img of Array.from(root.querySelectorAll("img"))) {
    const kept = img.getAttribute("data-rel-src");
    img.removeAttribute("data-rel-src");
    const src = img.getAttribute("src") ?? "";
    if (kept) {
      img.setAttribute("src", kept);
    } else if (src.startsWith("blob:")) {
      const stored = uploads.get(src);
      if (stored === undefined) img.remove();
      else img.setAttribute("src", stored);
    } else {
      const written = page.writtenSource(src);
      if (written !== null) img.setAttribute("src", written);
    }
  }
}

export const imageRules: Record<string, TurndownService.Rule> = {
  image: {
    filter: "img",
    replacement: (_content, node) => {
      const element = node as HTMLElement;
      const alt = (element.getAttribute("alt") ?? "").replace(/\n+/g, " ").replace(/([[\]\\])/g, "\\$1");
      const src = element.getAttribute("src") ?? "";
      const title = element.getAttribute("title");
      const reference = referenceForm(element, alt, src);
      return reference ? `!${reference}` : `![${alt}](${markdownDestination(src)}${markdownTitle(title)})`;
    },
  },
};
