import { describe, expect, it } from "vitest";
import { componentForm, loadPageIcon, resolvePageIcon } from "./pageIcon";

describe("resolvePageIcon", () => {
  it.each([
    ["kebab case", "book-open", "book-open"],
    ["component form", "BookOpen", "book-open"],
    ["the set's Icon alias", "BookOpenIcon", "book-open"],
    ["the set's Lucide alias", "LucideBookOpen", "book-open"],
    ["snake case and blanks", "book_open", "book-open"],
    ["mixed case parts", "BOOK-open", "book-open"],
    ["digits inside a name", "ArrowDown01", "arrow-down-0-1"],
    ["an alias of the set", "home", "home"],
    ["an unknown name", "not-an-icon", null],
    ["the empty name", "", null],
    ["no name", null, null],
    ["a prototype name", "constructor", null],
    ["another prototype name", "toString", null],
    ["a prototype name in component form", "to-string", null],
    ["the object prototype", "__proto__", null],
    ["hasOwnProperty", "hasOwnProperty", null],
  ])("%s", (_case, name, expected) => {
    expect(resolvePageIcon(name)).toBe(expected);
  });
});

describe("componentForm", () => {
  it.each([
    ["book-open", "BookOpen"],
    ["  file--text ", "FileText"],
    ["x", "X"],
    ["", ""],
  ])("%s gives %s", (name, expected) => expect(componentForm(name)).toBe(expected));
});

it("loads a resolved icon's component on demand", async () => {
  const icon = await loadPageIcon(resolvePageIcon("FileText")!);
  expect(icon).toBeTruthy();
  await expect(loadPageIcon(resolvePageIcon("FileText")!)).resolves.toBe(icon);
});
