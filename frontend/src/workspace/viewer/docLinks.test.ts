import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { createFakeBridge } from "../../test/fakeBridge";
import { imageSource, linkTarget } from "./docLinks";

const ROOT = "/w/proj";
const asset = (rel: string) => `asset://localhost/${encodeURIComponent(`${ROOT}/.project/docs/${rel}`)}`;

beforeEach(() => setBridgeForTests(createFakeBridge()));
afterEach(() => setBridgeForTests(undefined));

// The addresses as the renderer hands them over: blanks and accents escaped, escapes kept.
describe("links to pages whose names hold a blank or an accent", () => {
  it.each([
    ["03-caf%C3%A9-notes.md", "03-café-notes.md", ""],
    ["04%20release%20notes.md", "04 release notes.md", ""],
    ["notes.md#caf%C3%A9--cr%C3%A8me", "notes.md", "café--crème"],
  ])("%j opens %j at %j", (address, path, fragment) => {
    expect(linkTarget("index.md", address)).toEqual({ kind: "page", href: `#${path}`, path, fragment });
  });
});

describe("pictures whose names hold a blank or an accent", () => {
  it.each([
    ["../_assets/my%20pic.png", asset("_assets/my pic.png")],
    ["/_assets/%C3%A9t%C3%A9.png", asset("_assets/été.png")],
    ["../_assets/a%2520b.png", asset("_assets/a%20b.png")],
  ])("%j loads from the file, escaped once", (address, src) => {
    expect(imageSource(ROOT, "guide/setup.md", address)).toBe(src);
  });
});
