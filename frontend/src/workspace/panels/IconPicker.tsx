// Picks a page's icon from the icon set; writes the component form ("BookOpen").
import { X } from "lucide-react";
import { lazy, Suspense, useEffect, useRef, useState } from "react";
import { componentForm, PageIcon, resolvePageIcon } from "../pageText";

const IconGrid = lazy(() => import("./IconGrid"));

interface Props {
  value: string | null;
  onChange: (name: string | null) => void;
}

export function IconPicker({ value, onChange }: Props) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const root = useRef<HTMLDivElement>(null);
  const resolved = resolvePageIcon(value);
  // The grid names icons in the component form; a kebab-case value highlights the same icon.
  const current = value && resolved ? (/^[A-Z]/.test(value) ? value : componentForm(value)) : null;

  useEffect(() => {
    if (!open) return;
    const onPointer = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") setOpen(false);
    };
    window.addEventListener("mousedown", onPointer);
    window.addEventListener("keydown", onKey);
    return () => {
      window.removeEventListener("mousedown", onPointer);
      window.removeEventListener("keydown", onKey);
    };
  }, [open]);

  return (
    <div ref={root} className="relative flex items-center gap-2">
      <button
        type="button"
        aria-label={resolved ? "Pick page icon" : "Pick page icon: none"}
        title={value ? `Icon: ${value}` : "Pick an icon"}
        onClick={() => setOpen((o) => !o)}
        className="flex h-12 w-12 items-center justify-center rounded-lg border border-zinc-200 text-xs text-zinc-500 hover:bg-zinc-50 dark:border-zinc-700 dark:hover:bg-zinc-800"
      >
        {resolved ? <PageIcon name={resolved} size={22} /> : "none"}
      </button>
      {value && (
        <button
          type="button"
          aria-label="Clear icon"
          title="Clear icon"
          onClick={() => onChange(null)}
          className="rounded p-1 text-zinc-500 hover:bg-zinc-100 dark:hover:bg-zinc-800"
        >
          <X size={14} aria-hidden />
        </button>
      )}
      {open && (
        // As wide as the panel it sits in, however narrow: the grid takes as many columns as fit.
        <div
          data-testid="icon-picker"
          className="absolute inset-x-0 top-full z-30 mt-1 min-w-0 overflow-hidden rounded-lg border border-zinc-200 bg-white p-2 shadow-lg dark:border-zinc-700 dark:bg-zinc-900"
        >
          <input
            autoFocus
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder="Search icons…"
            aria-label="Search icons"
            className="mb-1 block w-full min-w-0 rounded border border-zinc-200 bg-transparent px-2 py-1 text-sm outline-none focus:border-sky-500 dark:border-zinc-700"
          />
          <Suspense fallback={<p className="py-6 text-center text-xs text-zinc-500">Loading icons…</p>}>
            <IconGrid
              search={search}
              current={current}
              onPick={(name) => {
                onChange(name);
                setOpen(false);
              }}
            />
          </Suspense>
        </div>
      )}
    </div>
  );
}
