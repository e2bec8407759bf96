import { Pencil } from "lucide-react";
import { useCallback, useEffect, useMemo, useState } from "react";
import type { DocEntry } from "../../native/types";
import { assetAddress, docFilePath, PageIcon, parseFrontMatter, resolvePageIcon } from "../pageText";
import { pageSketchImports, sketchBlockTexts } from "./codeBlocks";
import { DocBody } from "./DocBody";
import { DocPager } from "./DocPager";
import type { SketchImportResolver } from "./sketchImports";
import { requestHeadingScroll, scrollToPendingHeading } from "./scrollToHeading";
import { useSketchImports } from "./useSketchImports";
import "../../theme/prose.css";
import { keyHint } from "../../shared/keyHints";

export interface DocViewerProps {
  projectRoot: string;
  /** The page's docs-relative path. */
  relPath: string;
  /** The page's title from the page list. */
  title: string;
  /** The draft when there is one, else the saved text. */
  text: string;
  hasDraft: boolean;
  previous: DocEntry | null;
  next: DocEntry | null;
  onNavigate: (relPath: string) => void;
  importResolver?: SketchImportResolver | null;
  /** The page is in a merge's conflict list: its conflict regions show as blocks. */
  conflicted?: boolean;
}

/** The address the banner image is loaded from. */
export function bannerSource(projectRoot: string, banner: string): string {
  return assetAddress(docFilePath(projectRoot, banner));
}

/** One page as the reader sees it: banner, icon and title, the rendered body, the pager. */
export function DocViewer({
  projectRoot,
  relPath,
  title,
  text,
  hasDraft,
  previous,
  next,
  onNavigate,
  importResolver,
  conflicted = false,
}: DocViewerProps) {
  const { fields, body } = useMemo(() => parseFrontMatter(text), [text]);
  const resolvedImports = useSketchImports(importResolver, relPath, text);
  const sketchImports = useMemo(() => pageSketchImports(resolvedImports, sketchBlockTexts(body)), [resolvedImports, body]);
  const [scrollRequest, setScrollRequest] = useState(0);
  // The body shows some time after the text arrives: a pending heading is looked for again once
  // its first slice and once all of it is on the page.
  const [bodyShown, setBodyShown] = useState(0);

  useEffect(() => scrollToPendingHeading(relPath), [relPath, text, scrollRequest, bodyShown]);

  const onOpenPage = useCallback(
    (path: string, fragment: string) => {
      requestHeadingScroll(path, fragment);
      onNavigate(path);
      if (path === relPath) setScrollRequest((n) => n + 1);
    },
    [onNavigate, relPath],
  );
  const onProgress = useCallback(() => setBodyShown((n) => n + 1), []);

  const heading = fields.title || title;
  const banner = fields.banner;
  return (
    <div className="doc-viewer">
      {banner && (
        // The picture covers the strip as its background, the focal point as its position.
        <div
          role="img"
          aria-label={heading}
          data-testid="doc-banner"
          className="h-64 w-full bg-cover bg-no-repeat"
          style={{
            backgroundImage: `url("${bannerSource(projectRoot, banner)}")`,
            backgroundPosition: fields.bannerPosition || "50% 50%",
          }}
        />
      )}
      <article className={`mx-auto max-w-[48rem] px-8 pb-10 ${banner ? "pt-8" : "pt-10"}`}>
        <header className="mb-6 flex items-center gap-3">
          <PageIcon name={resolvePageIcon(fields.icon)} size={28} className="shrink-0" />
          <h1 className="min-w-0 flex-1 text-3xl font-bold tracking-tight">{heading}</h1>
          {hasDraft && (
            <span
              title={`Unsaved draft — press ${keyHint("S")} to save`}
              className="inline-flex shrink-0 items-center gap-1 rounded-full border border-amber-300 bg-amber-50 px-2 py-0.5 text-xs font-medium text-amber-800 dark:border-amber-800 dark:bg-amber-950/50 dark:text-amber-200"
            >
              <Pencil size={12} aria-hidden />
              Draft
            </span>
          )}
        </header>
        <DocBody
          projectRoot={projectRoot}
          docPath={relPath}
          body={body}
          conflicts={conflicted}
          sketchImports={sketchImports}
          onOpenPage={onOpenPage}
          onProgress={onProgress}
        />
        <div className="mt-16">
          <DocPager previous={previous} next={next} onNavigate={onNavigate} />
        </div>
      </article>
    </div>
  );
}
