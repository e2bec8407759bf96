// Which folder of src/ may import which, so the app reads from the top down without cycles:
// - app/ is the top (it routes a window to the start screen, a workspace or the updater); only the
//   entry script imports it.
// - The screens (start/, workspace/, updater/) import none of each other.
// - The shelves below them (shell/, shared/, ui/, theme/, native/, markdown/, sketch/) import no
//   screen and not the app.
// - Each folder of workspace/ is a feature: another feature, the workspace's top and tests reach
//   it through its index.ts only, and a feature imports nothing from the workspace's top files.
import { statSync } from "node:fs";
import path from "node:path";

const SCREENS = new Set(["start", "workspace", "updater"]);
const SHELVES = new Set(["shell", "shared", "ui", "theme", "native", "markdown", "sketch", "assets"]);

const isFolder = (at) => statSync(at, { throwIfNoEntry: false })?.isDirectory() ?? false;

/**
 * Where `at` (a file, or a folder an import names) sits under `root`: its top folder ("" for a
 * file of src/ itself), its workspace feature, and whether it is one of the workspace's top files.
 */
function placeOf(root, at) {
  const parts = path.relative(root, at).split(path.sep);
  if (parts[0] === ".." || path.isAbsolute(parts[0])) return null;
  const depth = isFolder(at) ? parts.length + 1 : parts.length;
  const top = depth > 1 ? parts[0] : "";
  const inWorkspace = top === "workspace";
  return { top, feature: inWorkspace && depth > 2 ? parts[1] : null, workspaceTop: inWorkspace && depth === 2 };
}

function isFeatureIndex(root, feature, target) {
  const folder = path.join(root, "workspace", feature);
  const bare = target.replace(/\.(ts|tsx|js)$/, "");
  return bare === folder || bare === path.join(folder, "index");
}

/** The reason `file` may not import `specifier`, or null when it may. */
export function boundaryViolation(root, file, specifier) {
  if (!specifier.startsWith(".")) return null;
  const from = placeOf(root, file);
  const target = path.resolve(path.dirname(file), specifier);
  const to = placeOf(root, target);
  if (!from || !to) return null;
  if (to.top === "app" && from.top !== "app" && from.top !== "")
    return "app/ is the top of the program: only the entry script imports it";
  if (SCREENS.has(to.top) && SCREENS.has(from.top) && to.top !== from.top)
    return `${from.top}/ and ${to.top}/ are separate screens: what both need belongs in a shared folder`;
  if (SHELVES.has(from.top) && (SCREENS.has(to.top) || to.top === "app"))
    return `${from.top}/ sits below the screens and imports none of them`;
  if (to.feature && to.feature !== from.feature && !isFeatureIndex(root, to.feature, target))
    return `import workspace/${to.feature} through its index.ts, not its files`;
  if (from.feature && to.workspaceTop)
    return `a workspace feature imports nothing from the workspace's top files`;
  return null;
}

/** @type {import("eslint").Rule.RuleModule} */
export const importBoundaries = {
  meta: {
    type: "problem",
    docs: { description: "Keeps the folders of src/ in their layers and workspace features behind their index." },
    schema: [{ type: "object", properties: { root: { type: "string" } }, required: ["root"], additionalProperties: false }],
  },
  create(context) {
    const { root } = context.options[0];
    const check = (source) => {
      if (!source || source.type !== "Literal" || typeof source.value !== "string") return;
      const reason = boundaryViolation(root, context.filename, source.value);
      if (reason) context.report({ node: source, message: reason });
    };
    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source),
    };
  },
};
