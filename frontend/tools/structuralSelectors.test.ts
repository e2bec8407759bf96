import { describe, expect, it } from "vitest";
import { bareStructuralSelectors } from "./structuralSelectors";

describe("bareStructuralSelectors", () => {
  it.each([
    // Bare: tried on every element.
    [":where(.space-y-2>:not(:last-child)){margin-block-end:0}", [":where(.space-y-2>:not(:last-child))"]],
    [".\\[\\&\\>\\*\\:first-child\\]\\:mt-0>:first-child{margin-top:0}", [".\\[\\&\\>\\*\\:first-child\\]\\:mt-0>:first-child"]],
    [".a > *:nth-child(2n), .b ~ :only-of-type{color:red}", [".a > *:nth-child(2n)", ".b ~ :only-of-type"]],
    ["@layer utilities{.x :last-child::before{content:''}}", [".x :last-child::before"]],
    [".a > :is(ul, ol):last-child{margin:0}", [".a > :is(ul, ol):last-child"]],
    // Named: tried only on the elements of their tag or class.
    [".prose-doc > h2:first-child,.doc .item:last-child,li+li{margin:0}", []],
    [".first\\:mt-0:first-child,.last\\:pb-0:last-child{margin:0}", []],
    [".a > [data-x]:nth-child(2),.b:not(:last-child){margin:0}", []],
    [":where(.a > p:last-child){margin:0}", []],
    ["/* .x > :first-child{} */ .y{color:red}", []],
  ])("%s", (css, expected) => {
    expect(bareStructuralSelectors(css)).toEqual(expected);
  });
});
