import type { Rule } from "eslint";

export declare function boundaryViolation(root: string, file: string, specifier: string): string | null;
export declare const importBoundaries: Rule.RuleModule;
