// The one error type of component operations, and the name rules they check.
import { isElementType } from "../model/elementTypes";

export class ComponentMutationError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ComponentMutationError";
  }
}

const COMPONENT_NAME = /^[A-Za-z][A-Za-z0-9_-]*$/;
const PARAM_NAME = /^[A-Za-z_][A-Za-z0-9_]*$/;

export function checkComponentName(name: string): void {
  if (!COMPONENT_NAME.test(name)) {
    throw new ComponentMutationError(`Invalid component name "${name}" (must match /^[A-Za-z][A-Za-z0-9_-]*$/)`);
  }
  if (isElementType(name)) {
    throw new ComponentMutationError(`Component name "${name}" collides with a built-in element type`);
  }
}

/** Trimmed, empty ones dropped, then checked. */
export function cleanParams(component: string, params: readonly string[]): string[] {
  const out = params.map((p) => p.trim()).filter((p) => p !== "");
  const seen = new Set<string>();
  for (const p of out) {
    if (!PARAM_NAME.test(p)) {
      throw new ComponentMutationError(`Component "${component}" has invalid param "${p}" (must match /^[A-Za-z_][A-Za-z0-9_]*$/)`);
    }
    if (seen.has(p)) throw new ComponentMutationError(`Component "${component}" has duplicate param "${p}"`);
    seen.add(p);
  }
  return out;
}

export const takenNameMessage = (name: string): string => `A component named "${name}" already exists`;
