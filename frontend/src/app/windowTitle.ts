import type { ProjectInfo } from "../native/types";

export const FALLBACK_TITLE = "Verdalune Docs";

/** "<page> — <project>", the project alone, or the product name without a project. */
export function windowTitle(project: Pick<ProjectInfo, "display_name"> | null, pageTitle: string | null): string {
  if (!project) return FALLBACK_TITLE;
  return pageTitle !== null ? `${pageTitle} — ${project.display_name}` : project.display_name;
}
