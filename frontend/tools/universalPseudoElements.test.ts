import { describe, expect, it } from "vitest";
import { withoutUniversalPseudoElements } from "./universalPseudoElements";

describe("withoutUniversalPseudoElements", () => {
  it.each([
    // The framework's reset, minified and as written.
    ["*,:after,:before{box-sizing:border-box;border:0 solid}", "*{box-sizing:border-box;border:0 solid}"],
    ["*,\n::after,\n::before,\n::backdrop,\n::file-selector-button {\n  margin: 0;\n}", "*,::backdrop,::file-selector-button{\n  margin: 0;\n}"],
    ["@layer base{*,*::before,:after{padding:0}.a{color:red}}", "@layer base{*{padding:0}.a{color:red}}"],
    // What comes before and after the rule stays as it was, comments and all.
    ["/*! banner */@layer x{.a{b:c}}\n/* *, ::before */\n*,::before{margin:0}.z::after{content:''}", "/*! banner */@layer x{.a{b:c}}\n/* *, ::before */\n*{margin:0}.z::after{content:''}"],
    // Pseudo-elements of named elements, or a list without `*`, are left alone.
    [".a::before,.b:after{content:''}", ".a::before,.b:after{content:''}"],
    ["::before,::after{--x:0}", "::before,::after{--x:0}"],
    ["*,.a::before{margin:0}", "*,.a::before{margin:0}"],
    ["@media (min-width:1px){*{margin:0}}", "@media (min-width:1px){*{margin:0}}"],
  ])("%j", (css, expected) => {
    expect(withoutUniversalPseudoElements(css)).toBe(expected);
  });
});
