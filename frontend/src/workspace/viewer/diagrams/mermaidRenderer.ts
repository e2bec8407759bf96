// The diagram renderer and the sanitiser load on demand, into chunks of their own, the first time
// a page shows a mermaid block.

/**
 * Draws mermaid source as SVG markup that carries no script or HTML. The links of its nodes stay:
 * the reading view's link handler follows them by the page's rules, the web view never does.
 */
export async function renderMermaidSvg(id: string, source: string, dark: boolean): Promise<string> {
  const [{ default: mermaid }, { default: DOMPurify }] = await Promise.all([import("mermaid"), import("dompurify")]);
  mermaid.initialize({
    startOnLoad: false,
    securityLevel: "strict",
    theme: dark ? "dark" : "default",
    // Labels as SVG text: HTML labels would need foreignObject, which the SVG profile removes.
    htmlLabels: false,
    flowchart: { htmlLabels: false },
  });
  const { svg } = await mermaid.render(id, source);
  return DOMPurify.sanitize(svg, { USE_PROFILES: { svg: true, svgFilters: true } });
}

/** The renderer's scratch elements, left in the document when a render fails. */
export function removeMermaidScratch(id: string): void {
  for (const scratch of [id, "d" + id]) document.getElementById(scratch)?.remove();
}
