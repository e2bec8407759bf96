// How the reading view draws links, images and code blocks of a page body. The components are
// fixed, so diagrams keep their state while the page around them changes; what they need of the
// page comes through a context.
import { createContext, useContext, type ComponentProps, type MouseEvent } from "react";
import type { Components, ExtraProps } from "react-markdown";
import { open_local_file } from "../../native/commands";
import { openExternal } from "../../shell/externalLinks";
import { assetAddress, docFilePath } from "../pageText";
import { BpmnDiagram } from "./diagrams/BpmnDiagram";
import { MermaidDiagram } from "./diagrams/MermaidDiagram";
import { codeSource, specialBlockKind, unwrappedCodeChild } from "./codeBlocks";
import { imageSource, linkTarget } from "./docLinks";
import { SketchBlock } from "./SketchBlock";

export interface DocBodyContext {
  projectRoot: string;
  docPath: string;
  /** What every sketch block of the page may use, as sketch fences. */
  sketchImports: readonly string[];
  /** Selects a page; `fragment` names the heading to scroll to once it shows. */
  onOpenPage: (path: string, fragment: string) => void;
}

export const DocBody = createContext<DocBodyContext>({
  projectRoot: "",
  docPath: "",
  sketchImports: [],
  onOpenPage: () => {},
});

function openFile(projectRoot: string, path: string) {
  const file = docFilePath(projectRoot, path);
  open_local_file(file).catch((error: unknown) =>
    // Nothing on the page depends on it; the reason goes to the console.
    console.error(`Couldn't open ${file}:`, error),
  );
}

function DocLink({ node: _node, href, children, ...rest }: ComponentProps<"a"> & ExtraProps) {
  const { projectRoot, docPath, onOpenPage } = useContext(DocBody);
  const target = linkTarget(docPath, href);
  if (target.kind === "none") return <a {...rest}>{children}</a>;
  if (target.kind === "anchor")
    return (
      <a {...rest} href={target.href}>
        {children}
      </a>
    );
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    if (target.kind === "external") openExternal(target.href);
    else if (target.kind === "page") onOpenPage(target.path, target.fragment);
    else openFile(projectRoot, target.path);
  };
  return (
    <a {...rest} href={target.href} onClick={onClick}>
      {children}
    </a>
  );
}

function DocImage({ node: _node, src, alt, ...rest }: ComponentProps<"img"> & ExtraProps) {
  const { projectRoot, docPath } = useContext(DocBody);
  const source = imageSource(projectRoot, docPath, typeof src === "string" ? src : undefined);
  return <img {...rest} src={source} alt={alt ?? ""} />;
}

function DocPre({ node, children, ...rest }: ComponentProps<"pre"> & ExtraProps) {
  if (unwrappedCodeChild(node)) return <>{children}</>;
  return <pre {...rest}>{children}</pre>;
}

function DocCode({ node, className, children, ...rest }: ComponentProps<"code"> & ExtraProps) {
  const { sketchImports } = useContext(DocBody);
  const special = specialBlockKind(className);
  if (!special)
    return (
      <code {...rest} className={className}>
        {children}
      </code>
    );
  const source = codeSource(node);
  if (special.kind === "mermaid") return <MermaidDiagram source={source} />;
  if (special.kind === "bpmn") return <BpmnDiagram xml={source} />;
  return <SketchBlock code={source} page={special.page} imports={sketchImports} />;
}

export const docBodyComponents: Components = { a: DocLink, img: DocImage, pre: DocPre, code: DocCode };

/** The address the banner image is loaded from. */
export function bannerSource(projectRoot: string, banner: string): string {
  return assetAddress(docFilePath(projectRoot, banner));
}
