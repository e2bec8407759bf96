// Colours of the sketch source, by theme.

export interface SourceStyle {
  color: string;
  fontWeight?: number;
  fontStyle?: "italic";
}

export type SourceStyleName =
  | "keyword"
  | "string"
  | "number"
  | "comment"
  | "propertyName"
  | "variableName"
  | "operator"
  | "heading";

export const FENDRA_SOURCE_COLORS: Readonly<Record<"light" | "dark", Readonly<Record<SourceStyleName, SourceStyle>>>> = {
  light: {
    keyword: { color: "#1a5590", fontWeight: 600 },
    string: { color: "#047857" },
    number: { color: "#b45309" },
    comment: { color: "#94a3b8", fontStyle: "italic" },
    propertyName: { color: "#7c3aed" },
    variableName: { color: "#1e293b" },
    operator: { color: "#475569" },
    heading: { color: "#1a5590", fontWeight: 700 },
  },
  dark: {
    keyword: { color: "#7dd3fc", fontWeight: 600 },
    string: { color: "#86efac" },
    number: { color: "#fbbf24" },
    comment: { color: "#71717a", fontStyle: "italic" },
    propertyName: { color: "#c4b5fd" },
    variableName: { color: "#e4e4e7" },
    operator: { color: "#a1a1aa" },
    heading: { color: "#7dd3fc", fontWeight: 700 },
  },
};
