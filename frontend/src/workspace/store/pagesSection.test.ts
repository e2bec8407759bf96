import { describe, expect, it, vi } from "vitest";
import { pages } from "../../test/docEntries";
import { create, disk, open, settle, start, store, setUpStoreHarness } from "../../test/storeHarness";
import { ROOT } from "../../test/fakeProject";
import { displayedText, pageTitle, savedHeadings } from "./derived";

setUpStoreHarness();

describe("reading and editing", () => {
  // A text of megabytes is taken in over tasks of its own (the answer, the page, its headings),
  // and each step applies only to the read it belongs to.
  describe("a long page", () => {
    const long = (title: string) => `## ${title}\n\n${"Words of a long page. ".repeat(12_000)}\n`;
    const headingTexts = () => savedHeadings(store.getSnapshot()).map((h) => h.text);

    it("shows its text first and its headings a task later", async () => {
      await open({ "index.md": "Home", "01-long.md": long("First") });
      const seen: string[] = [];
      const stop = store.subscribe(() => {
        const state = store.getSnapshot();
        if (state.saved?.path === "01-long.md") seen.push(`${state.saved.state} ${displayedText(state) === null ? "no text" : "text"} ${headingTexts().join()}`);
      });
      store.select("01-long.md");
      await settle(10);
      stop();
      expect(seen.filter((step, i) => step !== seen[i - 1])).toEqual(["loading no text ", "ready text ", "ready text First"]);
    });

    it("keeps the headings of a quiet re-read until the new ones are found", async () => {
      await open({ "index.md": "Home", "01-long.md": long("First") });
      store.select("01-long.md");
      await settle(10);
      disk.files.set("01-long.md", long("Second"));
      const seen: string[] = [];
      const stop = store.subscribe(() => seen.push(headingTexts().join()));
      disk.bridge.fire("docs:changed", { projectRoot: ROOT });
      await settle(100);
      stop();
      expect(seen.every((texts) => texts === "First" || texts === "Second")).toBe(true);
      expect(headingTexts()).toEqual(["Second"]);
    });

    it("gives no page the headings of one read before it", async () => {
      await open({ "index.md": "## Home", "01-long.md": long("First") });
      store.select("01-long.md");
      while (store.getSnapshot().saved?.state !== "ready") await vi.advanceTimersToNextTimerAsync();
      expect(headingTexts()).toEqual([]);
      store.select("index.md");
      // The short page arrives before the long one's headings are found.
      while (store.getSnapshot().saved?.path !== "index.md") await Promise.resolve();
      await settle(10);
      expect(headingTexts()).toEqual(["Home"]);
    });
  });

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

  // The Markdown editor reports a long page's text once typing pauses; whatever reads the drafts
  // first takes the keys it still holds.
  it.each<[string, () => unknown]>([
    ["another page is selected", () => store.select("01-a.md")],
    ["the page is saved", () => store.save()],
    ["the window is left", () => store.guard("leave the project", () => {})],
    ["the properties panel changes a field", () => store.changeFields({ title: "T" })],
  ])("the editor's last keys reach their page's draft before %s", async (_name, act) => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home, first key", "index.md");
    let typed = "Home, first key and the rest";
    store.setPendingEdits(() => {
      store.changeText(typed, "index.md");
      typed = "";
    });
    await act();
    await settle();
    const written = disk.files.get("index.md");
    const draft = store.getSnapshot().drafts.get("index.md")?.text;
    expect([written, draft]).toContainEqual(expect.stringContaining("Home, first key and the rest"));
    expect(store.getSnapshot().drafts.has("01-a.md")).toBe(false);
  });

  it("never files an editor's text under another page", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.select("01-a.md");
    await settle();
    store.changeText("Home, from the editor of the page before", "index.md");
    expect(store.getSnapshot().drafts.size).toBe(0);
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
