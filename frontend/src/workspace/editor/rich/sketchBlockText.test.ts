import { describe, expect, it } from "vitest";
import { attrsFromEditorText, editorTextOf } from "./sketchBlockText";

describe("sketch block text for the visual editor", () => {
  it.each([
    ["a block without a name", { code: 'element button 40 40 120 36 "Save"', name: null }, '```fendra\nelement button 40 40 120 36 "Save"\n```'],
    ["a named block", { code: "box", name: "Login Page" }, "```fendra:Login Page\nbox\n```"],
  ])("%s goes in as one fence and comes back the same", (_name, attrs, text) => {
    expect(editorTextOf(attrs)).toBe(text);
    expect(attrsFromEditorText(text)).toEqual(attrs);
  });

  it.each([
    ["a fence and trailing blanks", "\n```fendra:Page 1\nbox a\nbox b\n```\n\n", { code: "box a\nbox b", name: "Page 1" }],
    ["inner fences up to the last closing one", "```fendra\ncomponent x\nend\n```\n```fendra:Page 1\nx\n```", { code: "component x\nend\n```\n```fendra:Page 1\nx", name: null }],
    ["text that is no fence", "box a\n", { code: "box a", name: null }],
    ["a blank name", "```fendra: \nbox\n```", { code: "box", name: null }],
  ])("%s", (_name, text, attrs) => {
    expect(attrsFromEditorText(text)).toEqual(attrs);
  });
});
