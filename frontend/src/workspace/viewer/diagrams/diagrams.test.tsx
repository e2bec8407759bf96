// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { stubSystemScheme } from "../../../test/matchMedia";
import { resetThemeStoreForTests, setThemeMode } from "../../../theme/themeStore";
import { DiagramFrame } from "./DiagramFrame";
import { FullscreenOverlay } from "./FullscreenOverlay";
import { MermaidDiagram } from "./MermaidDiagram";

const rendered = vi.hoisted(() => ({ sources: [] as string[], held: null as null | Promise<void> }));
vi.mock("./mermaidRenderer", () => ({
  renderMermaidSvg: async (_id: string, source: string, dark: boolean) => {
    rendered.sources.push(source);
    await rendered.held;
    if (source.includes("oops")) throw new Error("Parse error on line 2");
    return `<svg data-source="${source.length}" data-theme="${dark ? "dark" : "light"}"></svg>`;
  },
  removeMermaidScratch: () => {},
}));

afterEach(cleanup);

// jsdom has no pointer events; a mouse event carries the same positions.
if (typeof window.PointerEvent === "undefined") {
  (window as unknown as { PointerEvent: typeof MouseEvent }).PointerEvent = class extends MouseEvent {};
}

const frameScale = () => Number(screen.getAllByTestId("diagram-frame")[0].dataset.scale);
const press = (label: string, times = 1) => {
  for (let i = 0; i < times; i++) fireEvent.click(screen.getAllByRole("button", { name: label })[0]);
};

describe("DiagramFrame", () => {
  it("zooms by the buttons and the wheel within 0.2 and 8, and Reset returns to 1", () => {
    render(<DiagramFrame svg="<svg></svg>" />);
    press("Zoom in", 13);
    expect(frameScale()).toBe(8);
    press("Zoom out", 22);
    expect(frameScale()).toBeCloseTo(0.2);
    press("Reset");
    expect(frameScale()).toBe(1);

    const frame = screen.getByTestId("diagram-frame");
    const wheel = (init: WheelEventInit) => {
      const event = new WheelEvent("wheel", { cancelable: true, bubbles: true, ...init });
      frame.dispatchEvent(event);
      return event.defaultPrevented;
    };
    act(() => void expect(wheel({ deltaY: -1, ctrlKey: true })).toBe(true));
    expect(frameScale()).toBeCloseTo(1.1);
    act(() => void expect(wheel({ deltaY: 1 })).toBe(false));
    expect(frameScale()).toBeCloseTo(1.1);
    // Many clicks: slow when the whole suite shares the machine.
  }, 20_000);

  it("pans by dragging and resets the offset", () => {
    render(<DiagramFrame svg="<svg></svg>" />);
    const frame = screen.getByTestId("diagram-frame");
    const inner = frame.querySelector<HTMLElement>(".diagram-svg")!;
    fireEvent.pointerDown(frame, { clientX: 10, clientY: 10 });
    fireEvent.pointerMove(frame, { clientX: 40, clientY: -10 });
    expect(inner.style.transform).toBe("translate(30px, -20px) scale(1)");
    expect(inner.style.transition).toBe("none");
    fireEvent.pointerUp(frame);
    fireEvent.pointerMove(frame, { clientX: 90, clientY: 90 });
    expect(inner.style.transform).toBe("translate(30px, -20px) scale(1)");
    press("Reset");
    expect(inner.style.transform).toBe("translate(0px, 0px) scale(1)");
  });
});

describe("FullscreenOverlay", () => {
  it("closes on Escape and on the backdrop, not inside, and gives the page its scrolling back", () => {
    document.body.style.overflow = "scroll";
    const onClose = vi.fn();
    const view = render(
      <FullscreenOverlay onClose={onClose}>
        <p>inside</p>
      </FullscreenOverlay>,
    );
    expect(document.body.style.overflow).toBe("hidden");
    fireEvent.mouseDown(screen.getByText("inside"));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.mouseDown(screen.getByTestId("fullscreen-overlay"));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(2);
    view.unmount();
    expect(document.body.style.overflow).toBe("scroll");
  });
});

describe("MermaidDiagram", () => {
  it("shows the renderer's error with the source, draws again once the source is fixed", async () => {
    const view = render(<MermaidDiagram source={"graph TD\noops"} />);
    await act(async () => {});
    expect(screen.getByRole("alert").textContent).toContain("Failed to render mermaid diagram: Parse error on line 2");
    expect(screen.getByRole("alert").querySelector("pre")?.textContent).toBe("graph TD\noops");
    view.rerender(<MermaidDiagram source={"graph TD\nA-->B"} />);
    await act(async () => {});
    expect(screen.queryByRole("alert")).toBeNull();
    expect(screen.getByTestId("diagram-frame").innerHTML).toContain("<svg");
    press("Fullscreen");
    expect(screen.getAllByTestId("diagram-frame")).toHaveLength(2);
    press("Close (Esc)");
    expect(screen.getAllByTestId("diagram-frame")).toHaveLength(1);
  });
});

describe("MermaidDiagram and the theme", () => {
  it("draws again in each new theme, the drawing on screen staying until the new one is ready", async () => {
    stubSystemScheme(false);
    resetThemeStoreForTests();
    setThemeMode("light");
    render(<MermaidDiagram source={"graph TD\nA-->B"} />);
    await act(async () => {});
    const shownTheme = () => screen.getByTestId("diagram-frame").querySelector(".diagram-svg svg")?.getAttribute("data-theme");
    expect(shownTheme()).toBe("light");

    let release = () => {};
    rendered.held = new Promise((resolve) => (release = resolve));
    await act(async () => setThemeMode("dark"));
    expect(screen.queryByTestId("mermaid-pending")).toBeNull();
    expect(shownTheme()).toBe("light");
    await act(async () => release());
    expect(shownTheme()).toBe("dark");

    rendered.held = null;
    await act(async () => setThemeMode("light"));
    expect(shownTheme()).toBe("light");
  });
});
