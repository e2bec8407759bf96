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
    // Components in a fence of their own come into the block's one fence, where every reader finds them.
    ["definitions in a fence of their own", "```fendra\ncomponent x\nend\n```\n\n```fendra:Page 1\nelement x 0 0 auto auto \"\"\n```", { code: 'component x\nend\n\nelement x 0 0 auto auto ""', name: "Page 1" }],
    ["two pages stay the text whole", "```fendra:A\nbox\n```\n```fendra:B\nbox\n```", { code: "```fendra:A\nbox\n```\n```fendra:B\nbox\n```", name: null }],
    ["a fence with its components inside", "```fendra\ncomponent x\nend\nelement x 0 0 auto auto \"\"\n```", { code: 'component x\nend\nelement x 0 0 auto auto ""', name: null }],
    ["text that is no fence", "box a\n", { code: "box a", name: null }],
    ["a blank name", "```fendra: \nbox\n```", { code: "box", name: null }],
  ])("%s", (_name, text, attrs) => {
    expect(attrsFromEditorText(text)).toEqual(attrs);
  });
});
