import { describe, expect, it } from "vitest";
import { pages } from "../../test/docEntries";
import { create, disk, open, settle, start, store, useStoreHarness } from "../../test/storeHarness";
import { displayedText, pageTitle } from "./derived";

useStoreHarness();

describe("reading and editing", () => {
  it("shows nothing of the first page until its text has arrived", async () => {
    create({ "index.md": "Home" });
    start();
    expect(store.getSnapshot().loading).toBe(true);
    expect(displayedText(store.getSnapshot())).toBeNull();
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("Home");
  });

  it("applies the draft rule and titles the window", async () => {
    await open({ "index.md": "Home" });
    store.update({ docs: pages("index.md").map((e) => ({ ...e, title: "Intro" })) });
    store.changeText("Home!");
    expect(store.getSnapshot().drafts.get("index.md")).toEqual({ text: "Home!", base: "Home" });
    expect(pageTitle(store.getSnapshot())).toBe("• Intro");
    store.changeText("Home");
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(pageTitle(store.getSnapshot())).toBe("Intro");
  });

  it("takes no edit for a page whose text has not arrived yet", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.select("01-a.md");
    store.changeText("Home, edited in the old editor");
    expect(store.getSnapshot().drafts.size).toBe(0);
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("A");
  });

  it("shows a failed read as text that can never become a draft", async () => {
    await open({ "index.md": "Home" });
    disk.bridge.handle("read_doc", () => {
      throw "read 01-x.md: Permission denied (os error 13)";
    });
    store.select("01-x.md");
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("> Failed to read 01-x.md: read 01-x.md: Permission denied (os error 13)");
    store.changeText("anything");
    await store.save();
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });

  it("drops an answer for a page that is no longer selected", async () => {
    await open({ "index.md": "Home", "01-a.md": "A", "02-b.md": "B" });
    store.select("01-a.md");
    store.select("02-b.md");
    await settle();
    expect(store.getSnapshot().saved).toMatchObject({ path: "02-b.md", text: "B" });
  });

  it("keeps each page's draft while other pages are shown", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home edited");
    store.select("01-a.md");
    await settle();
    store.select("index.md");
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("Home edited");
  });
});
