import { useLayoutEffect, useRef } from "react";

interface Props {
  lines: readonly string[];
  /** Shown while there are no lines. */
  placeholder?: string;
  /** Keep the newest line in view. */
  follow: boolean;
  label: string;
}

/** A dark monospace box of output lines. */
export function LogBox({ lines, placeholder, follow, label }: Props) {
  const box = useRef<HTMLPreElement>(null);
  useLayoutEffect(() => {
    if (follow && box.current) box.current.scrollTop = box.current.scrollHeight;
  }, [follow, lines]);
  return (
    <pre
      ref={box}
      aria-label={label}
      className="max-h-48 overflow-auto rounded-md bg-zinc-950 p-2 font-mono text-[11px] leading-snug whitespace-pre-wrap text-zinc-200"
    >
      {lines.length > 0 ? lines.join("\n") : placeholder}
    </pre>
  );
}
