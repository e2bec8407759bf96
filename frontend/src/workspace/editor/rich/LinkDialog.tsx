import { FileText } from "lucide-react";
import { useRef, useState } from "react";
import type { DocEntry } from "../../../native/types";
import { EditorDialogFrame } from "../../dialogs";
import { addressScheme } from "../../../markdown/linkSchemes";
import { isSafeLinkAddress } from "./link";
import { initialLinkTab, matchingPages } from "./linkTargets";

export interface LinkDialogProps {
  /** The link at the selection when the dialog opened, or "". */
  href: string;
  /** The selected text when the dialog opened. */
  label: string;
  docs: readonly DocEntry[];
  /** Inserts a link to a page of the tree (by its docs-relative path). */
  onInsertPage: (page: DocEntry, label: string) => void;
  onInsertUrl: (href: string, label: string) => void;
  onRemove: () => void;
  onClose: () => void;
}

const field =
  "w-full rounded-md border border-zinc-300 bg-white px-2.5 py-1.5 text-sm outline-none focus:border-sky-500 dark:border-zinc-700 dark:bg-zinc-950";

/** Mounted once per opening, so every opening starts from the selection's values. */
export function LinkDialog({ href, label, docs, onInsertPage, onInsertUrl, onRemove, onClose }: LinkDialogProps) {
  const panel = useRef<HTMLDivElement>(null);
  const [tab, setTab] = useState(initialLinkTab(href));
  const [search, setSearch] = useState("");
  const [address, setAddress] = useState(href);
  const [text, setText] = useState(label);
  const pages = matchingPages(docs, search);
  // An address the editor would not keep as a link is refused here, not saved without its address.
  const typed = address.trim();
  const refused = typed !== "" && !isSafeLinkAddress(typed) ? (addressScheme(typed) ?? typed) : null;

  const tabButton = (which: "page" | "url", name: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === which}
      onClick={() => setTab(which)}
      className={`rounded-md px-2.5 py-1 text-xs font-medium ${
        tab === which ? "bg-zinc-200 text-zinc-900 dark:bg-zinc-700 dark:text-zinc-50" : "text-zinc-500 hover:bg-zinc-100 dark:hover:bg-zinc-800"
      }`}
    >
      {name}
    </button>
  );

  return (
    <EditorDialogFrame title="Insert link" panel={panel} onClose={onClose}>
      <div role="tablist" className="flex gap-1 px-4 pt-3">
        {tabButton("page", "Page")}
        {tabButton("url", "URL")}
      </div>
      {tab === "page" ? (
        <div className="flex min-h-0 flex-col gap-2 p-4">
          <input
            autoFocus
            className={field}
            placeholder="Search docs…"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            aria-label="Search docs"
          />
          <ul className="-mx-1 min-h-0 overflow-y-auto">
            {pages.length === 0 ? (
              <li className="px-2 py-3 text-zinc-500">No docs match "{search}".</li>
            ) : (
              pages.map((page) => (
                <li key={page.rel_path}>
                  <button
                    type="button"
                    onClick={() => onInsertPage(page, text)}
                    className="flex w-full items-center gap-2 rounded-md px-2 py-1.5 text-left hover:bg-zinc-100 dark:hover:bg-zinc-800"
                  >
                    <FileText size={14} className="shrink-0 text-zinc-400" aria-hidden />
                    <span className="truncate">{page.title}</span>
                    <span className="ml-auto truncate font-mono text-xs text-zinc-500">{page.rel_path}</span>
                  </button>
                </li>
              ))
            )}
          </ul>
        </div>
      ) : (
        <form
          className="flex flex-col gap-3 p-4"
          onSubmit={(event) => {
            event.preventDefault();
            if (address.trim() && refused === null) onInsertUrl(address.trim(), text);
          }}
        >
          <label className="flex flex-col gap-1 text-xs text-zinc-600 dark:text-zinc-400">
            URL
            <input autoFocus className={field} placeholder="https://…" value={address} onChange={(event) => setAddress(event.target.value)} />
          </label>
          {refused !== null && (
            <p role="alert" className="text-xs text-red-600 dark:text-red-400">
              Links starting with "{refused}:" cannot be inserted.
            </p>
          )}
          <label className="flex flex-col gap-1 text-xs text-zinc-600 dark:text-zinc-400">
            Label (optional)
            <input className={field} placeholder="Falls back to selection / URL" value={text} onChange={(event) => setText(event.target.value)} />
          </label>
          <div className="flex items-center gap-2">
            {href ? (
              <button type="button" onClick={onRemove} className="rounded-md px-2.5 py-1.5 text-xs text-red-600 hover:bg-red-50 dark:hover:bg-red-950/40">
                Remove link
              </button>
            ) : null}
            <button
              type="submit"
              disabled={!address.trim() || refused !== null}
              className="ml-auto rounded-md bg-sky-600 px-3 py-1.5 text-xs font-medium text-white hover:bg-sky-700 disabled:opacity-40"
            >
              Insert
            </button>
          </div>
        </form>
      )}
    </EditorDialogFrame>
  );
}
