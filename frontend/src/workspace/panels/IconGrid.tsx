// The icon picker's results. This module brings the whole icon set, so it is loaded only when
// the picker opens; the catalogue is built once.
import * as iconSet from "lucide-react";
import type { ComponentType } from "react";
import { catalogueNames, searchIcons } from "./iconSearch";

type IconComponent = ComponentType<{ size?: number; "aria-hidden"?: boolean }>;

const exports = iconSet as unknown as Record<string, unknown>;
let catalogue: string[] | null = null;

function iconCatalogue(): string[] {
  catalogue ??= catalogueNames(exports);
  return catalogue;
}

interface Props {
  search: string;
  current: string | null;
  onPick: (name: string) => void;
}

export default function IconGrid({ search, current, onPick }: Props) {
  const { names, footer } = searchIcons(iconCatalogue(), search);
  return (
    <>
      {names.length === 0 ? (
        <p className="px-1 py-6 text-center text-xs text-zinc-500">No icons match "{search.trim()}".</p>
      ) : (
        <div
          className="grid max-h-64 grid-cols-[repeat(auto-fill,minmax(1.75rem,1fr))] gap-1 overflow-x-hidden overflow-y-auto py-1"
          role="listbox"
          aria-label="Icons"
        >
          {names.map((name) => {
            const Icon = exports[name] as IconComponent;
            return (
              <button
                key={name}
                type="button"
                title={name}
                role="option"
                aria-selected={name === current}
                onClick={() => onPick(name)}
                className={
                  "flex aspect-square items-center justify-center rounded hover:bg-zinc-100 dark:hover:bg-zinc-800 " +
                  (name === current ? "bg-sky-100 text-sky-700 dark:bg-sky-900/60 dark:text-sky-200" : "")
                }
              >
                <Icon size={16} aria-hidden />
              </button>
            );
          })}
        </div>
      )}
      <p className="border-t border-zinc-200 pt-1.5 text-[11px] break-words text-zinc-500 dark:border-zinc-700">{footer}</p>
    </>
  );
}
