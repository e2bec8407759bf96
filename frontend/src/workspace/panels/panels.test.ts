import { describe, expect, it } from "vitest";
import { focalPointAt, markerOf } from "./bannerFocus";
import { catalogueNames, ICON_RESULT_LIMIT, searchIcons } from "./iconSearch";
import { nearestToTop } from "./OnThisPage";
import { withBanner, withIcon, withTitle } from "./propertyFields";

const component = { $$typeof: Symbol.for("react.forward_ref") };

describe("icon catalogue and search", () => {
  it("takes the set's own icon components only, sorted", () => {
    const names = catalogueNames({
      Zap: component,
      BookOpen: component,
      BookOpenIcon: component,
      LucideBookOpen: component,
      icons: {},
      createLucideIcon: () => null,
      Icon: component,
      A1: () => null,
      Label: "not a component",
    });
    expect(names).toEqual(["A1", "BookOpen", "Zap"]);
  });

  const many = Array.from({ length: 450 }, (_, i) => `Icon${String(i).padStart(3, "0")}x`);
  it.each([
    ["an empty search shows the limit", many, " ", ICON_RESULT_LIMIT, "Showing first 200 matches — keep typing to narrow"],
    ["three matches", ["Book", "BookOpen", "Notebook", "Zap"], "BOOK", 3, "3 icons"],
    ["one match", ["Book", "Zap"], "zap", 1, "1 icon"],
    ["none", ["Book"], "nope", 0, "0 icons"],
  ])("%s", (_name, catalogue, search, count, footer) => {
    const result = searchIcons(catalogue, search);
    expect(result.names).toHaveLength(count);
    expect(result.footer).toBe(footer);
  });
});

describe("banner focal point", () => {
  const box = { left: 100, top: 50, width: 400, height: 128 };
  it.each([
    ["the centre", 300, 114, "50% 50%"],
    ["the top-left corner", 100, 50, "0% 0%"],
    ["the bottom-right corner", 500, 178, "100% 100%"],
    ["a rounded point", 101, 51, "0% 1%"],
  ])("%s", (_name, x, y, position) => {
    expect(focalPointAt(x, y, box)).toBe(position);
  });

  it("places the marker by the position, the vertical part defaulting to the middle", () => {
    expect(markerOf("20% 80%")).toEqual({ left: "20%", top: "80%" });
    expect(markerOf("20%")).toEqual({ left: "20%", top: "50%" });
    expect(markerOf(null)).toEqual({ left: "50%", top: "50%" });
  });
});

describe("property edits", () => {
  const fields = { title: "Guide", icon: "book-open", banner: "_assets/a.png", bannerPosition: "10% 20%", other: "x" };
  it("an emptied title or a cleared icon removes the name, leaving the rest", () => {
    expect(withTitle(fields, "")).toEqual({ icon: "book-open", banner: "_assets/a.png", bannerPosition: "10% 20%", other: "x" });
    expect(withIcon(fields, null)).not.toHaveProperty("icon");
    expect(withIcon(fields, "BookOpen").icon).toBe("BookOpen");
  });

  it("removing the banner removes its position too; a banner without a position drops the old one", () => {
    expect(withBanner(fields, null, null)).toEqual({ title: "Guide", icon: "book-open", other: "x" });
    expect(withBanner(fields, "_assets/b.png", null)).toEqual({ title: "Guide", icon: "book-open", banner: "_assets/b.png", other: "x" });
    expect(fields.banner).toBe("_assets/a.png");
  });
});

describe("on-this-page emphasis", () => {
  it("picks the intersecting heading nearest the top and keeps the old one when none intersects", () => {
    expect(
      nearestToTop([
        { isIntersecting: true, top: 120, id: "b" },
        { isIntersecting: false, top: 10, id: "a" },
        { isIntersecting: true, top: 40, id: "c" },
      ]),
    ).toBe("c");
    expect(nearestToTop([{ isIntersecting: false, top: 1, id: "a" }])).toBeNull();
  });
});
