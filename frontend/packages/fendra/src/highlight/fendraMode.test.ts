import { describe, expect, it } from "vitest";
import { tokenizeFendraLine } from "../index";

const styled = (line: string) => tokenizeFendraLine(line).map((s) => [line.slice(s.from, s.to), s.style]);

describe("fendra source colouring", () => {
  it("styles a statement", () => {
    expect(styled('element button 10 -2.5 w=auto "Sa\\"ve" # x')).toEqual([
      ["element", "keyword"],
      ["button", "variableName"],
      ["10", "number"],
      ["-2.5", "number"],
      ["w", "propertyName"],
      ["=", "operator"],
      ["auto", "variableName"],
      ['"Sa\\"ve"', "string"],
      ["# x", "comment"],
    ]);
  });

  it("takes the rest of a shorthand as a comment and an open string to the line's end", () => {
    expect(styled("row#main 0")).toEqual([
      ["row", "keyword"],
      ["#main 0", "comment"],
    ]);
    expect(styled('text 1 "open')).toEqual([
      ["text", "keyword"],
      ["1", "number"],
      ['"open', "string"],
    ]);
  });
});
