// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { ProjectStatus } from "./projectStatus";
import { ProjectStatusLine } from "./ProjectStatusLine";

const base: ProjectStatus = { branch: "main", ahead: 0, behind: 0, changes: 0, mergeInProgress: false };

function line(status: ProjectStatus | false | undefined) {
  const { container } = render(<ProjectStatusLine status={status} />);
  const root = container.firstElementChild as HTMLElement;
  const hints = [...root.querySelectorAll("[title]")].map((el) => `${el.textContent}: ${el.getAttribute("title")}`);
  return { text: root.textContent, hints, hidden: root.getAttribute("aria-hidden") };
}

afterEach(cleanup);

describe("ProjectStatusLine", () => {
  it.each<[string, Partial<ProjectStatus>, string, string[]]>([
    ["clean", {}, "mainup to date", ["up to date: Up to date with the cloud"]],
    ["one ahead", { ahead: 1 }, "main1", ["1: 1 unpushed commit"]],
    ["three ahead", { ahead: 3 }, "main3", ["3: 3 unpushed commits"]],
    ["one behind", { behind: 1 }, "main1", ["1: 1 new commit on the cloud to pull"]],
    ["two behind", { behind: 2 }, "main2", ["2: 2 new commits on the cloud to pull"]],
    ["one changed", { changes: 1 }, "main1", ["1: 1 unsaved file in this project"]],
    ["four changed", { changes: 4 }, "main4", ["4: 4 unsaved files in this project"]],
    [
      "merging, behind, ahead and changed, in that order",
      { mergeInProgress: true, behind: 2, ahead: 1, changes: 5 },
      "mainmerge in progress215",
      [
        "merge in progress: Merge in progress — finish resolving conflicts",
        "2: 2 new commits on the cloud to pull",
        "1: 1 unpushed commit",
        "5: 5 unsaved files in this project",
      ],
    ],
    ["a merge alone is not up to date", { mergeInProgress: true }, "mainmerge in progress", [
      "merge in progress: Merge in progress — finish resolving conflicts",
    ]],
  ])("%s", (_, status, text, hints) => {
    // The branch first, its whole name its hint (a long one is cut to fit).
    expect(line({ ...base, ...status })).toMatchObject({ text, hints: ["main: main", ...hints] });
  });

  it("says the folder may have moved when its status could not be read", () => {
    expect(line(false).text).toBe("Not available — folder may have moved");
  });

  it("keeps an empty line, hidden from assistive technology, until the status is read", () => {
    expect(line(undefined)).toMatchObject({ text: "", hidden: "true" });
  });
});
