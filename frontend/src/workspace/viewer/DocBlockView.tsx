// The blocks of a page body that are drawn by components rather than as HTML: diagrams, sketches
// and git conflict regions.
import { ConflictSides } from "../../ui/ConflictSides";
import { BpmnDiagram } from "./diagrams/BpmnDiagram";
import { MermaidDiagram } from "./diagrams/MermaidDiagram";
import type { DocBlock } from "./render/protocol";
import { SketchBlock } from "./SketchBlock";

export function DocBlockView({ block, sketchImports }: { block: DocBlock; sketchImports: readonly string[] }) {
  switch (block.kind) {
    case "mermaid":
      return <MermaidDiagram source={block.source} />;
    case "bpmn":
      return <BpmnDiagram xml={block.source} />;
    case "sketch":
      return <SketchBlock code={block.source} page={block.page} imports={sketchImports} />;
    case "conflict":
      return <ConflictSides ours={block.ours} theirs={block.theirs} />;
  }
}
