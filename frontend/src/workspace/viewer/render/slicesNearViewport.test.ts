// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { stubObservers } from "../../../test/intersectionObservers";
import { CODE_ATTRIBUTE } from "./protocol";
import { NEAR_CLASS, SlicesNearViewport } from "./slicesNearViewport";

afterEach(() => vi.unstubAllGlobals());

function slice(codeIds: string[]): HTMLElement {
  const wrapper = document.createElement("div");
  wrapper.innerHTML = codeIds.map((id) => `<pre><code ${CODE_ATTRIBUTE}="${id}">x</code></pre>`).join("") + "<table></table>";
  return wrapper;
}

describe("SlicesNearViewport", () => {
  it("marks the slices near the view while they are, and asks for each slice's code once", () => {
    const observers = stubObservers();
    const asked: string[][] = [];
    const nearby = new SlicesNearViewport(null, (ids) => asked.push(ids));
    const [first, second, plain] = [slice(["0.0", "0.1"]), slice(["1.0"]), slice([])];
    for (const wrapper of [first, second, plain]) nearby.watch(wrapper);
    const report = (target: Element, isIntersecting: boolean) => observers[0]!.report([{ target, isIntersecting }]);

    report(first, true);
    report(plain, true);
    expect([first, second, plain].map((w) => w.classList.contains(NEAR_CLASS))).toEqual([true, false, true]);
    report(first, false);
    report(second, true);
    report(first, true);
    expect([first, second, plain].map((w) => w.classList.contains(NEAR_CLASS))).toEqual([true, true, true]);
    expect(asked).toEqual([["0.0", "0.1"], ["1.0"]]);

    nearby.forget(second);
    expect(observers[0]!.watched.has(second)).toBe(false);
  });

  it("counts every slice as near where nothing can watch them", () => {
    const asked: string[][] = [];
    const nearby = new SlicesNearViewport(null, (ids) => asked.push(ids));
    const wrapper = slice(["2.0"]);
    nearby.watch(wrapper);
    expect(wrapper.classList.contains(NEAR_CLASS)).toBe(true);
    expect(asked).toEqual([["2.0"]]);
  });
});
