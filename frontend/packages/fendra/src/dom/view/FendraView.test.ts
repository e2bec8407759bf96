// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { currentEngine } from "../../layout/engine";
import { initYoga } from "../../layout/index";
import { setCanvasTheme } from "../canvas/canvasTheme";
import { RecordingContext } from "../testing/recordingContext";
import { defineFendraView, type FendraRenderDetail, type FendraView } from "./FendraView";
import { sharedComponentDefs } from "./sharedComponents";

const contexts = new WeakMap<HTMLCanvasElement, RecordingContext>();

beforeAll(async () => {
  // jsdom has no canvas drawing and no Path2D; the view draws into recording contexts instead.
  HTMLCanvasElement.prototype.getContext = function (this: HTMLCanvasElement) {
    let ctx = contexts.get(this);
    if (!ctx) contexts.set(this, (ctx = new RecordingContext()));
    return ctx;
  } as unknown as HTMLCanvasElement["getContext"];
  (globalThis as { Path2D?: unknown }).Path2D = class {
    constructor(readonly d?: string) {}
  };
  defineFendraView();
  await initYoga();
});

afterEach(() => {
  document.body.replaceChildren();
  vi.unstubAllGlobals();
});

const canvasOf = (view: FendraView) => view.shadowRoot!.querySelector("canvas")!;
const problemOf = (view: FendraView) => view.shadowRoot!.querySelector(".problem")!.textContent;
const drawnTexts = (view: FendraView) => contexts.get(canvasOf(view))?.texts() ?? [];

function nextRender(view: FendraView): Promise<FendraRenderDetail> {
  return new Promise((resolve) => view.addEventListener("fendra-render", (e) => resolve((e as CustomEvent<FendraRenderDetail>).detail), { once: true }));
}

function mount(attrs: Record<string, string>, text = ""): FendraView {
  const view = document.createElement("fendra-view") as FendraView;
  for (const [k, v] of Object.entries(attrs)) view.setAttribute(k, v);
  view.textContent = text;
  document.body.append(view);
  return view;
}

/** Lets queued microtasks, fetches and the engine wait run. */
const settle = () => new Promise((r) => setTimeout(r, 20));

describe("fendra-view", () => {
  it("draws its code on an 860 by 600 canvas and reports the document and page", async () => {
    const view = mount({});
    const rendered = nextRender(view);
    view.setCode('element button 10 10 120 36 "Go"');
    const detail = await rendered;
    expect(detail.page?.id).toBe("p0");
    expect(view.document).toBe(detail.doc);
    expect([canvasOf(view).width, canvasOf(view).height]).toEqual([860, 600]);
    expect(drawnTexts(view)).toEqual(["Go"]);
  });

  it("shows the sketch written as its text content when it has no code attribute", async () => {
    const view = mount({}, 'element label 0 0 200 24 "from the text"');
    await nextRender(view);
    expect(drawnTexts(view)).toEqual(["from the text"]);
  });

  it.each([
    ["grows to the content with the default padding", 'element box 990 10 10 10 ""', {}, [1016, 600]],
    ["stays at its size when the content is smaller", 'element box 10 10 10 10 ""', {}, [860, 600]],
    ["takes the padding attribute", 'element box 10 690 10 10 ""', { padding: "4" }, [860, 704]],
  ])("with fit=content %s", async (_name, code, extra, size) => {
    const view = mount({ fit: "content", code, ...extra });
    await nextRender(view);
    expect([canvasOf(view).width, canvasOf(view).height]).toEqual(size);
  });

  it("draws a sketch too large for the web view smaller instead of not at all", async () => {
    const view = mount({ fit: "content", code: 'element box 0 0 100000 10 ""\nelement box 0 40000 10 10 ""' });
    await nextRender(view);
    const canvas = canvasOf(view);
    expect(canvas.width).toBeLessThanOrEqual(16_384);
    expect(canvas.width * canvas.height).toBeLessThanOrEqual(64 * 1024 * 1024);
    const scale = contexts.get(canvas)!.calls.filter((c) => c.op === "scale").map((c) => c.args[0] as number);
    expect(scale[1]).toBeLessThan(1);
  });

  it("loads its sketch from src, and an answer that is not OK keeps the drawing and says why", async () => {
    const fetch = vi.fn(async (url: string) =>
      url === "good.fendra" ? new Response('element label 0 0 200 24 "fetched"') : new Response("gone", { status: 404 }),
    );
    vi.stubGlobal("fetch", fetch);
    const view = mount({ src: "good.fendra" });
    await nextRender(view);
    expect(drawnTexts(view)).toEqual(["fetched"]);
    const before = contexts.get(canvasOf(view))!.calls.length;
    view.setAttribute("src", "missing.fendra");
    await settle();
    expect(contexts.get(canvasOf(view))!.calls.length).toBe(before);
    expect(problemOf(view)).toBe("The sketch at missing.fendra could not be loaded (HTTP 404).");
  });

  it("never paints a stale document when renders finish out of order", async () => {
    let release!: (r: Response) => void;
    vi.stubGlobal("fetch", vi.fn(() => new Promise<Response>((r) => (release = r))));
    const view = mount({ src: "slow.fendra" });
    await settle();
    view.setAttribute("code", 'element label 0 0 200 24 "newer"');
    await nextRender(view);
    release(new Response('element label 0 0 200 24 "older"'));
    await settle();
    expect(drawnTexts(view)).toEqual(["newer"]);
  });

  it("stops a pending fetch when it is taken out of the page", async () => {
    let signal: AbortSignal | undefined;
    vi.stubGlobal("fetch", vi.fn((_: string, init: RequestInit) => ((signal = init.signal ?? undefined), new Promise<Response>(() => {}))));
    const view = mount({ src: "slow.fendra" });
    await settle();
    view.remove();
    expect(signal?.aborted).toBe(true);
  });

  it("keeps its drawing when a new text does not parse and shows the reason as plain text", async () => {
    const view = mount({ code: 'element label 0 0 200 24 "good"' });
    await nextRender(view);
    view.setAttribute("code", 'element nosuch 0 0 1 1 "<img src=x onerror=alert(1)>"');
    await settle();
    expect(drawnTexts(view)).toEqual(["good"]);
    expect(problemOf(view)).toBe('Line 1: Unknown element type "nosuch"');
    expect(view.shadowRoot!.querySelector("img")).toBeNull();
  });

  it("shows only the reason, no empty canvas, when its first text does not parse", async () => {
    const view = mount({ code: "element nosuch 0 0 1 1 \"x\"" });
    await settle();
    expect(canvasOf(view).hidden).toBe(true);
    expect(problemOf(view)).toBe('Line 1: Unknown element type "nosuch"');
    view.setAttribute("code", 'element label 0 0 100 20 "fixed"');
    await nextRender(view);
    expect(canvasOf(view).hidden).toBe(false);
    expect(problemOf(view)).toBe("");
  });

  it("draws sketch text only as canvas text, never as markup", async () => {
    const view = mount({ code: 'element label 0 0 200 24 "<b>bold</b>"' });
    await nextRender(view);
    expect(drawnTexts(view)).toEqual(["<b>bold</b>"]);
    expect(view.shadowRoot!.querySelector("b")).toBeNull();
  });

  it("confines a layout-engine failure to the sketch that hit it; the next one gets a fresh engine", async () => {
    const broken = currentEngine()!;
    const create = broken.Node.create;
    broken.Node.create = () => {
      throw new WebAssembly.RuntimeError("memory access out of bounds");
    };
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const bad = mount({ code: 'row 0 0 auto auto\n  element box 0 0 10 10 ""\nend' });
    await settle();
    broken.Node.create = create;
    expect(problemOf(bad)).toBe("This sketch could not be laid out: memory access out of bounds");
    const good = mount({ code: 'row 0 0 auto auto\n  element label 0 0 100 20 "fine"\nend' });
    await nextRender(good);
    expect(drawnTexts(good)).toEqual(["fine"]);
    expect(currentEngine()).not.toBe(broken);
    expect(error).toHaveBeenCalled();
    error.mockRestore();
  });

  it("takes over imports set before the element was defined", async () => {
    const early = document.createElement("fendra-view-late") as FendraView & { imports?: string };
    early.imports = "component Dot\n  element status-dot 0 0 12 12 \"\"\nend";
    early.setAttribute("code", 'element Dot 0 0 auto auto ""');
    defineFendraView("fendra-view-late");
    customElements.upgrade(early);
    const rendered = nextRender(early);
    document.body.append(early);
    expect((await rendered).page?.elements[0]).toMatchObject({ kind: "component-instance", componentName: "Dot" });
    // Later sets go through the element's own property again and draw anew.
    const again = nextRender(early);
    early.imports = "component Dot direction=row\n  element status-dot 0 0 12 12 \"\"\nend";
    expect((await again).page?.elements[0]).toMatchObject({ computed: { w: 12, h: 12 } });
  });

  it("watches the screen density while connected and stops when taken out", async () => {
    const listeners = new Set<unknown>();
    vi.stubGlobal("matchMedia", () => ({
      addEventListener: (_: string, f: unknown) => listeners.add(f),
      removeEventListener: (_: string, f: unknown) => listeners.delete(f),
    }));
    const view = mount({ code: 'element box 0 0 10 10 ""' });
    await nextRender(view);
    expect(listeners.size).toBe(1);
    view.remove();
    expect(listeners.size).toBe(0);
  });

  it("selects the page from its page attribute and lays imported shells out", async () => {
    const view = mount({ page: "Second", code: '--- First\nelement label 0 0 100 20 "one"\n--- Second\nelement Pair#p 0 0 auto auto ""' });
    view.imports = "component Pair direction=row gap=3\n  element box 0 0 10 10 \"\"\n  element box 0 0 10 10 \"\"\nend";
    const detail = await nextRender(view);
    expect(detail.page?.name).toBe("Second");
    expect(detail.page?.elements[0]).toMatchObject({ computed: { x: 0, y: 0, w: 23, h: 10 } });
  });

  it("takes finished component definitions in place of import texts", async () => {
    const view = mount({ code: 'element Pair#p 0 0 auto auto ""' });
    view.importedComponents = sharedComponentDefs([
      '```fendra\ncomponent Pair direction=row gap=3\n  element box 0 0 10 10 ""\n  element box 0 0 10 10 ""\nend\n```',
    ]);
    const detail = await nextRender(view);
    expect(detail.page?.elements[0]).toMatchObject({ computed: { x: 0, y: 0, w: 23, h: 10 } });
  });
});

describe("fendra-view and the page's theme", () => {
  it("draws its last drawing again in a new theme, and not once it is taken out of the page", async () => {
    const view = mount({ code: 'element button 10 10 120 36 "Go"' });
    const { doc } = await nextRender(view);
    const paper = () => contexts.get(canvasOf(view))!.calls.find((c) => c.op === "fillRect")!.fillStyle;
    const renders: string[] = [];
    view.addEventListener("fendra-render", () => renders.push(paper()));
    try {
      contexts.get(canvasOf(view))!.calls.length = 0;
      setCanvasTheme("dark");
      expect(renders).toEqual(["#070705"]);
      contexts.get(canvasOf(view))!.calls.length = 0;
      setCanvasTheme("light");
      expect(renders).toEqual(["#070705", "#fafaf8"]);
      view.remove();
      setCanvasTheme("dark");
      expect(renders).toHaveLength(2);
    } finally {
      setCanvasTheme("light");
    }
    // Drawn again from the document it had; the text was not parsed anew.
    expect(view.document).toBe(doc);
  });
});

describe("the handwriting face", () => {
  /** A font set whose handwriting face arrives when the test says so. */
  function fakeFonts() {
    const set = new EventTarget() as EventTarget & { arrived: boolean; loads: number; check(): boolean; load(): Promise<FontFace[]> };
    set.arrived = false;
    set.loads = 0;
    set.check = () => set.arrived;
    set.load = () => {
      set.loads++;
      return Promise.resolve([]);
    };
    Object.defineProperty(document, "fonts", { value: set, configurable: true });
    return set;
  }

  afterEach(() => {
    delete (document as { fonts?: unknown }).fonts;
  });

  it("waits for the face before drawing, and draws once more when it arrives after a first drawing", async () => {
    const fonts = fakeFonts();
    const view = mount({ code: 'element label 0 0 200 24 "hand"' });
    let renders = 0;
    view.addEventListener("fendra-render", () => renders++);
    await nextRender(view);
    expect(fonts.loads).toBe(1);
    expect(renders).toBe(1);
    // Other faces finishing change nothing.
    fonts.dispatchEvent(new Event("loadingdone"));
    expect(renders).toBe(1);
    fonts.arrived = true;
    fonts.dispatchEvent(new Event("loadingdone"));
    fonts.dispatchEvent(new Event("loadingdone"));
    expect(renders).toBe(2);
  });

  it("draws only once when the face is there already", async () => {
    const fonts = fakeFonts();
    fonts.arrived = true;
    const view = mount({ code: 'element label 0 0 200 24 "hand"' });
    let renders = 0;
    view.addEventListener("fendra-render", () => renders++);
    await nextRender(view);
    fonts.dispatchEvent(new Event("loadingdone"));
    await settle();
    expect([renders, fonts.loads]).toEqual([1, 0]);
  });
});
