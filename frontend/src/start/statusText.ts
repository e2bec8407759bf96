function counted(n: number, noun: string): string {
  return `${n} ${noun}${n === 1 ? "" : "s"}`;
}

export const STATUS_TEXT = {
  unavailable: "Not available — folder may have moved",
  merge: "merge in progress",
  mergeHint: "Merge in progress — finish resolving conflicts",
  upToDate: "up to date",
  upToDateHint: "Up to date with the cloud",
  behindHint: (n: number) => `${counted(n, "new commit")} on the cloud to pull`,
  aheadHint: (n: number) => counted(n, "unpushed commit"),
  changesHint: (n: number) => `${counted(n, "unsaved file")} in this project`,
} as const;
