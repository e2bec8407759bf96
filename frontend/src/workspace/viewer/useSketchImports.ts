import { useEffect, useState } from "react";
import type { SketchImportResolver } from "./sketchImports";

/**
 * The imports text the resolver answers for a page; empty until it has answered for that page.
 * An answer for an older text or page is dropped; import problems are the console's business and
 * never stop the page from rendering.
 */
export function useSketchImports(resolver: SketchImportResolver | null | undefined, docPath: string, text: string): string {
  const [answer, setAnswer] = useState({ docPath: "", imports: "" });
  useEffect(() => {
    if (!resolver) return;
    let current = true;
    resolver.resolveForDoc({ docRelPath: docPath, source: text }).then(
      (result) => {
        if (!current) return;
        for (const warning of result.warnings) console.warn("[fendra-imports]", warning);
        setAnswer({ docPath, imports: result.importsSource });
      },
      // The sketches then render with what the page holds itself.
      (error: unknown) => {
        if (current) console.error("[fendra-imports]", error);
      },
    );
    return () => {
      current = false;
    };
  }, [resolver, docPath, text]);
  return resolver && answer.docPath === docPath ? answer.imports : "";
}
