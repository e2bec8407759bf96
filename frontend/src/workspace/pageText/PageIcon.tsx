import { useEffect, useState } from "react";
import type { LucideProps } from "lucide-react";
import { loadedPageIcon, loadPageIcon, type LoadedIcon, type PageIconName } from "./pageIcon";

interface Props extends Omit<LucideProps, "ref" | "name"> {
  /** A name from `resolvePageIcon`; null draws nothing. */
  name: PageIconName | null;
}

/**
 * One icon of the set, loaded when first shown. Until it arrives an empty box of the same size
 * holds its place, so rows do not shift.
 */
export function PageIcon({ name, size = 16, ...props }: Props) {
  const [icon, setIcon] = useState<{ name: PageIconName; component: LoadedIcon } | null>(null);
  const ready = name ? (loadedPageIcon(name) ?? (icon?.name === name ? icon.component : undefined)) : undefined;

  useEffect(() => {
    if (!name || loadedPageIcon(name)) return;
    let live = true;
    loadPageIcon(name).then(
      (component) => live && setIcon({ name, component }),
      // The bundled icon chunk could not be loaded; the place stays empty rather than breaking
      // the row, and the reason is kept for whoever looks at the console.
      (error: unknown) => console.error(`[page icon] ${name}:`, error),
    );
    return () => {
      live = false;
    };
  }, [name]);

  if (!name) return null;
  if (!ready) {
    return <span aria-hidden className="inline-block shrink-0" style={{ width: size, height: size }} />;
  }
  const Icon = ready;
  return <Icon size={size} aria-hidden {...props} />;
}
