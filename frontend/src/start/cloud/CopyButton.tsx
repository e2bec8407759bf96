import { Copy } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { copyToClipboard } from "./clipboard";

export const COPIED_MS = 2_000;

interface Props {
  text: string;
  label: string;
  hint?: string;
  className: string;
}

/** Copies `text` to the system clipboard and says "Copied!" for two seconds. */
export function CopyButton({ text, label, hint, className }: Props) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);

  const copy = async () => {
    if (!(await copyToClipboard(text))) return;
    setCopied(true);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <button type="button" title={hint} onClick={() => void copy()} className={className}>
      <Copy size={14} aria-hidden />
      {copied ? "Copied!" : label}
    </button>
  );
}
