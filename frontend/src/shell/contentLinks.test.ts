// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { routeContentLinks, writtenAddress } from "./contentLinks";

afterEach(() => {
  document.body.innerHTML = "";
});

function content(): { root: HTMLElement; follow: ReturnType<typeof vi.fn<(link: Element) => boolean>> } {
  const root = document.createElement("div");
  root.innerHTML = `
    <p><a href="02-guide.md"><em id="html">text link</em></a> <span id="plain">no link</span></p>
    <svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
      <a xlink:href="/?route=updater"><g><text id="xlink">node</text></g></a>
      <a href="/?path=/elsewhere"><text id="svg2">node</text></a>
    </svg>
    <div id="host"></div>`;
  const shadow = root.querySelector("#host")!.attachShadow({ mode: "open" });
  shadow.innerHTML = `<a href="https://example.org"><span id="shadowed">inside a shadow root</span></a>`;
  document.body.append(root);
  const follow = vi.fn<(link: Element) => boolean>(() => true);
  return { root, follow };
}

/** Whether the event's default (the web view following the link) still stands. */
function dispatch(target: Element, type: "click" | "auxclick", button = 0): boolean {
  return target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, composed: true, button }));
}

describe("links inside content", () => {
  it("go to the program's rules wherever they are drawn, before the content sees the click", () => {
    const { root, follow } = content();
    const seenByContent = vi.fn((event: Event) => event.defaultPrevented);
    root.querySelector("#xlink")!.addEventListener("click", seenByContent);
    routeContentLinks(root, follow);
    const shadowed = root.querySelector("#host")!.shadowRoot!.querySelector("#shadowed")!;
    const targets = [root.querySelector("#html")!, root.querySelector("#xlink")!, root.querySelector("#svg2")!, shadowed];
    expect(targets.map((target) => dispatch(target, "click"))).toEqual([false, false, false, false]);
    expect(follow.mock.calls.map(([link]) => writtenAddress(link))).toEqual([
      "02-guide.md",
      "/?route=updater",
      "/?path=/elsewhere",
      "https://example.org",
    ]);
    expect(seenByContent).toHaveReturnedWith(true);
  });

  it("leave a link the rules do not take to the web view, and touch no other click", () => {
    const { root, follow } = content();
    follow.mockReturnValue(false);
    routeContentLinks(root, follow);
    expect(dispatch(root.querySelector("#html")!, "click")).toBe(true);
    expect(dispatch(root.querySelector("#plain")!, "click")).toBe(true);
    expect(follow).toHaveBeenCalledOnce();
  });

  it("open nothing on a middle click and leave the right button to the context menu", () => {
    const { root, follow } = content();
    routeContentLinks(root, follow);
    expect(dispatch(root.querySelector("#xlink")!, "auxclick", 1)).toBe(false);
    expect(dispatch(root.querySelector("#xlink")!, "auxclick", 2)).toBe(true);
    expect(follow).not.toHaveBeenCalled();
  });

  it("stop when asked", () => {
    const { root, follow } = content();
    routeContentLinks(root, follow)();
    expect(dispatch(root.querySelector("#xlink")!, "click")).toBe(true);
    expect(follow).not.toHaveBeenCalled();
  });
});
