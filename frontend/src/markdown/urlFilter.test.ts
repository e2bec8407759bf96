import { describe, expect, it } from "vitest";
import { filterUrl } from "./urlFilter";

describe("filterUrl", () => {
  it.each([
    // kept
    ["guide/setup.md", "href", "a", "guide/setup.md"],
    ["../index.md#intro", "href", "a", "../index.md#intro"],
    ["#install", "href", "a", "#install"],
    ["/_assets/a.png", "src", "img", "/_assets/a.png"],
    ["notes/a:b.md", "href", "a", "notes/a:b.md"],
    ["?q=a:b", "href", "a", "?q=a:b"],
    ["#x:y", "href", "a", "#x:y"],
    ["https://example.com/a", "href", "a", "https://example.com/a"],
    ["HTTP://example.com", "href", "a", "HTTP://example.com"],
    ["mailto:me@example.com", "href", "a", "mailto:me@example.com"],
    ["ircs://irc.example.com/room", "href", "a", "ircs://irc.example.com/room"],
    ["xmpp:me@example.com", "href", "a", "xmpp:me@example.com"],
    ["data:image/png;base64,iVBORw0KGgo=", "src", "img", "data:image/png;base64,iVBORw0KGgo="],
    ["data:image/svg+xml,%3Csvg%3E", "src", "img", "data:image/svg+xml,%3Csvg%3E"],
    // inert
    ["javascript:alert(1)", "href", "a", ""],
    ["JavaScript:alert(1)", "href", "a", ""],
    ["vbscript:msgbox(1)", "href", "a", ""],
    ["file:///etc/passwd", "href", "a", ""],
    ["file:///etc/passwd", "src", "img", ""],
    ["data:text/html,<script>alert(1)</script>", "href", "a", ""],
    ["data:image/png;base64,AAAA", "href", "a", ""],
    ["data:text/html,<script>alert(1)</script>", "src", "img", ""],
    ["asset://localhost/%2Fetc%2Fpasswd", "src", "img", ""],
    ["verdalune-app://localhost/index.html", "href", "a", ""],
    ["tel:123", "href", "a", ""],
  ])("%s as %s of %s gives %j", (url, attribute, tag, expected) => {
    expect(filterUrl(url, attribute, tag)).toBe(expected);
  });
});
