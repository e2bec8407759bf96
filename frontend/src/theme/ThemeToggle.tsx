import { MonitorSmartphone, Moon, Sun, type LucideIcon } from "lucide-react";
import { setThemeMode, type ThemeMode } from "./themeStore";
import { useThemeMode } from "./useThemeMode";

const NEXT: Record<ThemeMode, ThemeMode> = { system: "light", light: "dark", dark: "system" };
const LABEL: Record<ThemeMode, string> = { system: "System", light: "Light", dark: "Dark" };
const ICON: Record<ThemeMode, LucideIcon> = { system: MonitorSmartphone, light: Sun, dark: Moon };

export function ThemeToggle() {
  const { mode } = useThemeMode();
  const Icon = ICON[mode];
  const name = `Theme: ${LABEL[mode]}`;
  return (
    <button
      type="button"
      aria-label={name}
      title={`${name} (click to cycle)`}
      onClick={() => setThemeMode(NEXT[mode])}
      className="inline-flex h-8 w-8 items-center justify-center rounded-md text-zinc-500 hover:bg-zinc-200/70 hover:text-zinc-900 dark:text-zinc-400 dark:hover:bg-zinc-800 dark:hover:text-zinc-100"
    >
      <Icon size={16} aria-hidden />
    </button>
  );
}
