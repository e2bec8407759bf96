// Names writers invent for element types, and the type to use instead.

export const TYPE_ALIASES: ReadonlyMap<string, string> = new Map([
  ["frame", "box"], ["container", "box"], ["section", "box"], ["stack", "col"], ["vstack", "col"],
  ["hstack", "row"], ["group", "row"], ["link", "button"], ["textlink", "button"], ["heading1", "heading"],
  ["heading2", "heading"], ["heading3", "heading"], ["h1", "heading"], ["h2", "heading"], ["h3", "heading"],
  ["subheading", "heading"], ["paragraph", "label"], ["text-block", "label"], ["header", "navbar"],
  ["pageheader", "navbar"], ["footer", "box"], ["menu-bar", "navbar"], ["menubar", "navbar"], ["nav", "navbar"],
  ["topbar", "navbar"], ["appbar", "navbar"], ["tab", "tabs"], ["tabbar", "tabs"], ["tab-bar", "tabs"],
  ["icon", "button"], ["iconbutton", "button"], ["icon-button", "button"], ["pill", "chip"], ["tag", "chip"],
  ["Card", "card"], ["Panel", "card"], ["Button", "button"], ["NavBar", "navbar"], ["Heading", "heading"],
  ["Input", "input"], ["Textarea", "textarea"], ["Sidebar", "sidebar"], ["Avatar", "avatar"],
  ["Spinner", "spinner"], ["Divider", "divider"], ["Spacer", "divider"], ["StatusBar", "status-bar"],
  ["HomeIndicator", "home-indicator"], ["PhoneFrame", "phone-frame"], ["WindowFrame", "window-frame"],
  ["BrowserFrame", "browser-frame"], ["ChatBubble", "chat-bubble"], ["CodeBlock", "code-block"],
  ["ChartBar", "chart-bar"], ["ChartLine", "chart-line"], ["ChartDonut", "chart-donut"], ["FAB", "fab"],
  ["Fab", "fab"], ["FloatingButton", "fab"],
]);

/** The alias target for a type, matched as written and then in lower case. */
export function aliasTarget(type: string): string | undefined {
  return TYPE_ALIASES.get(type) ?? TYPE_ALIASES.get(type.toLowerCase());
}

/**
 * Rows and columns are statements, not element types: swapping the type would give a line the
 * parser refuses, so these aliases get no fix.
 */
export function aliasHasFix(target: string): boolean {
  return target !== "row" && target !== "col";
}
