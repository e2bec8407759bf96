import { describe, expect, it } from "vitest";
import { windowTitle } from "./windowTitle";

describe("windowTitle", () => {
  const handbook = { display_name: "handbook" };
  it.each([
    [null, null, "Verdalune Docs"],
    [null, "Intro", "Verdalune Docs"], // a page title without a project is stale
    [handbook, null, "handbook"],
    [handbook, "Intro", "Intro — handbook"],
    [handbook, "• Intro", "• Intro — handbook"], // a draft is open
    [handbook, "", " — handbook"], // an empty title is still a page
  ])("project %o, page %o → %s", (project, page, title) => {
    expect(windowTitle(project, page)).toBe(title);
  });
});
