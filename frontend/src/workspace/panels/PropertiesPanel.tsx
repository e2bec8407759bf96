// Edit mode's right panel: the page's title, icon and banner, written through the front matter.
import type { ReactNode } from "react";
import { BannerPicker } from "./BannerPicker";
import { IconPicker } from "./IconPicker";
import { withBanner, withIcon, withTitle, type FrontMatterFields } from "./propertyFields";

export interface PropertiesPanelProps {
  projectRoot: string;
  fields: FrontMatterFields;
  onChange: (fields: Record<string, string>) => void;
  onError: (message: string) => void;
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-1.5">
      <h3 className="text-[11px] font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400">{title}</h3>
      {children}
    </section>
  );
}

export default function PropertiesPanel({ projectRoot, fields, onChange, onError }: PropertiesPanelProps) {
  return (
    <div className="flex flex-col gap-4 p-3 text-sm">
      <h2 className="font-semibold">Properties</h2>
      <Section title="Title">
        <input
          value={fields.title ?? ""}
          placeholder="Untitled"
          onChange={(e) => onChange(withTitle(fields, e.target.value))}
          className="w-full rounded-md border border-zinc-200 bg-transparent px-2 py-1 outline-none focus:border-sky-500 dark:border-zinc-700"
        />
      </Section>
      <Section title="Page icon">
        <IconPicker value={fields.icon || null} onChange={(icon) => onChange(withIcon(fields, icon))} />
      </Section>
      <Section title="Banner image">
        <BannerPicker
          projectRoot={projectRoot}
          banner={fields.banner || null}
          position={fields.bannerPosition || null}
          onChange={(banner, position) => onChange(withBanner(fields, banner, position))}
          onError={onError}
        />
      </Section>
    </div>
  );
}
