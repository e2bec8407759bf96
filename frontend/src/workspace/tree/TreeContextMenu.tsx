import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent as ReactKeyboardEvent } from "react";
import { deleteKeyHint } from "../../shared/keyHints";

interface Props {
  x: number;
  y: number;
  isDir: boolean;
  onNewPage: () => void;
  onDelete: () => void;
  onClose: () => void;
}

const MARGIN = 4;

/** Where a menu of this size fits inside the window, moved in from the right and bottom edges. */
export function menuPosition(x: number, y: number, width: number, height: number, windowWidth: number, windowHeight: number) {
  return {
    left: x + width > windowWidth ? Math.max(MARGIN, windowWidth - width - MARGIN) : x,
    top: y + height > windowHeight ? Math.max(MARGIN, windowHeight - height - MARGIN) : y,
  };
}

export function TreeContextMenu({ x, y, isDir, onNewPage, onDelete, onClose }: Props) {
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState({ left: x, top: y });
  const close = useRef(onClose);
  close.current = onClose;

  useLayoutEffect(() => {
    const box = menu.current?.getBoundingClientRect();
    if (box) setPlace(menuPosition(x, y, box.width, box.height, window.innerWidth, window.innerHeight));
  }, [x, y]);

  // The keys reach the menu from where it opened: its first item has the focus.
  useEffect(() => menu.current?.querySelector<HTMLElement>('[role="menuitem"]')?.focus(), []);

  const onItemKey = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    const items = [...(menu.current?.querySelectorAll<HTMLElement>('[role="menuitem"]') ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    const step = { ArrowDown: 1, ArrowUp: -1 }[event.key];
    if (step !== undefined) {
      event.preventDefault();
      items[(at + step + items.length) % items.length]?.focus();
    } else if (event.key === "Tab") {
      event.preventDefault();
      close.current();
    }
  };

  useEffect(() => {
    const onPress = (event: MouseEvent) => {
      if (!menu.current?.contains(event.target as Node)) close.current();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") close.current();
    };
    const onScroll = () => close.current();
    window.addEventListener("mousedown", onPress, true);
    window.addEventListener("keydown", onKey);
    window.addEventListener("scroll", onScroll, true);
    return () => {
      window.removeEventListener("mousedown", onPress, true);
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("scroll", onScroll, true);
    };
  }, []);

  const item =
    "flex w-full items-center justify-between rounded px-2.5 py-1.5 text-left hover:bg-zinc-100 focus:bg-zinc-100 focus:outline-none dark:hover:bg-zinc-800 dark:focus:bg-zinc-800";
  return (
    <div
      ref={menu}
      role="menu"
      onKeyDown={onItemKey}
      style={{ left: place.left, top: place.top }}
      className="fixed z-50 min-w-[180px] rounded-lg border border-zinc-200 bg-white p-1 text-[13px] shadow-xl dark:border-zinc-700 dark:bg-zinc-900"
    >
      <button type="button" role="menuitem" tabIndex={-1} className={item} onClick={onNewPage}>
        {isDir ? "New page inside" : "New subpage"}
      </button>
      <button type="button" role="menuitem" tabIndex={-1} className={`${item} text-red-600 dark:text-red-400`} onClick={onDelete}>
        Delete <kbd className="font-sans text-xs text-zinc-500">{deleteKeyHint()}</kbd>
      </button>
    </div>
  );
}
