// The look the git dialogs share.
export const overlay = "fixed inset-0 z-40 flex bg-black/30 backdrop-blur-sm";
export const panel =
  "rounded-xl border border-zinc-200 bg-white text-sm text-zinc-800 shadow-2xl dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100";
export const primaryButton =
  "inline-flex items-center gap-1.5 rounded-md bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500 disabled:cursor-not-allowed disabled:opacity-50";
export const secondaryButton =
  "rounded-md px-3 py-1.5 text-zinc-600 hover:bg-zinc-200/70 disabled:cursor-not-allowed disabled:opacity-50 dark:text-zinc-300 dark:hover:bg-zinc-800";
export const dangerButton =
  "inline-flex items-center gap-1.5 rounded-md bg-red-600 px-3 py-1.5 font-medium text-white hover:bg-red-500 disabled:cursor-not-allowed disabled:opacity-50";
export const closeButton =
  "rounded p-1 text-zinc-500 hover:bg-zinc-200/70 disabled:opacity-40 dark:hover:bg-zinc-800";
export const code = "rounded bg-zinc-100 px-1 font-mono text-[0.9em] dark:bg-zinc-800";
