// The look the git dialogs share (their frame is the program's Dialog).
export const primaryButton =
  "inline-flex items-center gap-1.5 rounded-md bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500 disabled:cursor-not-allowed disabled:opacity-50";
export const secondaryButton =
  "rounded-md px-3 py-1.5 text-zinc-600 hover:bg-zinc-200/70 disabled:cursor-not-allowed disabled:opacity-50 dark:text-zinc-300 dark:hover:bg-zinc-800";
export const dangerButton =
  "inline-flex items-center gap-1.5 rounded-md bg-red-600 px-3 py-1.5 font-medium text-white hover:bg-red-500 disabled:cursor-not-allowed disabled:opacity-50";
export const closeButton =
  "rounded p-1 text-zinc-500 hover:bg-zinc-200/70 disabled:opacity-40 dark:hover:bg-zinc-800";
export const code = "rounded bg-zinc-100 px-1 font-mono text-[0.9em] dark:bg-zinc-800";
