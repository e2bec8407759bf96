/** The red box a diagram shows instead of itself when it cannot be drawn. */
export function DiagramError({ prefix, message, source }: { prefix: string; message: string; source: string }) {
  return (
    <div role="alert" className="my-4 rounded-lg border border-red-300 bg-red-50 p-3 text-sm text-red-800 dark:border-red-900 dark:bg-red-950/40 dark:text-red-200">
      <p className="font-medium">
        {prefix}
        {message}
      </p>
      <pre className="mt-2 overflow-x-auto rounded bg-red-100/60 p-2 text-xs whitespace-pre-wrap text-red-900 dark:bg-red-950/60 dark:text-red-100">{source}</pre>
    </div>
  );
}
