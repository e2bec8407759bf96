import { useEffect, useState } from "react";
import type { SketchImportResolver } from "./sketchImports";

/** The imports text the resolver answers for a page; empty until it has answered for that page. */
export function useSketchImports(resolver: SketchImportResolver | undefined, docPath: string, text: string): string {
  const [answer, setAnswer] = useState({ docPath: "", imports: "" });
  useEffect(() => {
    if (!resolver) return;
    let current = true;
    resolver.resolveForDoc({ docRelPath: docPath, source: text }).then(
      (result) => {
        for (const warning of result.warnings) console.warn("[fendra-imports]", warning);
        if (current) setAnswer({ docPath, imports: result.importsSource });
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
