// The BPMN viewer (navigation only, no editing) loads on demand with its styles, into chunks of
// its own, the first time a page shows a bpmn block.

export interface BpmnCanvas {
  zoom(): number;
  zoom(level: number | "fit-viewport", center?: "auto"): number;
}

export interface LoadedBpmnViewer {
  canvas: BpmnCanvas;
  destroy(): void;
}

/**
 * Creates a viewer in `container` and draws `xml`. The XML is read by the viewer's own parser and
 * drawn as SVG; no text of it is inserted as HTML.
 */
export async function showBpmn(container: HTMLElement, xml: string): Promise<LoadedBpmnViewer> {
  const [{ default: NavigatedViewer }] = await Promise.all([
    import("bpmn-js/lib/NavigatedViewer"),
    import("bpmn-js/dist/assets/diagram-js.css"),
    import("bpmn-js/dist/assets/bpmn-js.css"),
  ]);
  const viewer = new NavigatedViewer({ container });
  try {
    await viewer.importXML(xml);
  } catch (error) {
    viewer.destroy();
    throw error;
  }
  const canvas = viewer.get<BpmnCanvas>("canvas");
  canvas.zoom("fit-viewport", "auto");
  return { canvas, destroy: () => viewer.destroy() };
}
