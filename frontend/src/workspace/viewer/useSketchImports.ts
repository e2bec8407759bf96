import { useEffect, useState } from "react";
import type { SketchImportResolver } from "./sketchImports";

/** The imports text the resolver answers for a page; empty until it has answered for that page. */
export function useSketchImports(resolver: SketchImportResolver | null | undefined, docPath: string, text: string): string {
  const [answer, setAnswer] = useState({ docPath: "", imports: "" });
  useEffect(() => {
    if (!resolver) return;
    let current = true;
    resolver.resolveForDoc(docPath, text).then(
      (imports) => {
        if (current) setAnswer({ docPath, imports });
      },
      // The sketches then render with what the page holds itself.
      (error: unknown) => console.error("[fendra-imports]", error),
    );
    return () => {
      current = false;
    };
  }, [resolver, docPath, text]);
  return resolver && answer.docPath === docPath ? answer.imports : "";
}
