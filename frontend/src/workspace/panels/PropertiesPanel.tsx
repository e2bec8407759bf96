import type { FrontMatterFields } from "../pageText/frontMatter";

export interface PropertiesPanelProps {
  projectRoot: string;
  fields: FrontMatterFields;
  /** Every edit, as the new field map. */
  onChange: (fields: FrontMatterFields) => void;
  onError: (message: string) => void;
}

/** The page's title, icon and banner; the fields and pickers come with the page panels. */
export function PropertiesPanel(_props: PropertiesPanelProps) {
  return null;
}
