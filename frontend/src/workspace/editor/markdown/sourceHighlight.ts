// The source editor's colours: one palette for Markdown and the sketch code inside it, by theme.
import { HighlightStyle } from "@codemirror/language";
import { tags } from "@lezer/highlight";
import { FENDRA_SOURCE_COLORS, type SourceStyle } from "fendra";
import type { ResolvedTheme } from "../../../theme/themeStore";

function spec(style: SourceStyle) {
  return { color: style.color, fontWeight: style.fontWeight, fontStyle: style.fontStyle };
}

function highlightFor(theme: ResolvedTheme): HighlightStyle {
  const c = FENDRA_SOURCE_COLORS[theme];
  return HighlightStyle.define([
    { tag: tags.keyword, ...spec(c.keyword) },
    { tag: tags.string, ...spec(c.string) },
    { tag: tags.number, ...spec(c.number) },
    { tag: tags.comment, ...spec(c.comment) },
    { tag: tags.propertyName, ...spec(c.propertyName) },
    { tag: tags.variableName, ...spec(c.variableName) },
    { tag: tags.operator, ...spec(c.operator) },
    { tag: tags.heading, ...spec(c.heading) },
    { tag: tags.emphasis, fontStyle: "italic" },
    { tag: tags.strong, fontWeight: 700 },
    { tag: tags.strikethrough, textDecoration: "line-through" },
    { tag: [tags.link, tags.url], color: c.keyword.color },
  ]);
}

export const SOURCE_HIGHLIGHT: Readonly<Record<ResolvedTheme, HighlightStyle>> = {
  light: highlightFor("light"),
  dark: highlightFor("dark"),
};
