// The pages of the reading-view project: a rich page, a long page with a heading to link to,
// diagrams, and a page of hostile content.
import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { makePng } from "./png";

export const BPMN_XML = `<?xml version="1.0" encoding="UTF-8"?>
<bpmn:definitions xmlns:bpmn="http://www.omg.org/spec/BPMN/20100524/MODEL" xmlns:bpmndi="http://www.omg.org/spec/BPMN/20100524/DI" xmlns:dc="http://www.omg.org/spec/DD/20100524/DC" xmlns:di="http://www.omg.org/spec/DD/20100524/DI" id="defs" targetNamespace="http://example.org/bpmn">
  <bpmn:process id="review" isExecutable="false">
    <bpmn:startEvent id="start" name="TASK_NAME_START" />
    <bpmn:scriptTask id="task" name="TASK_NAME" scriptFormat="javascript"><bpmn:script>window.__pwned = "bpmn script"</bpmn:script></bpmn:scriptTask>
    <bpmn:endEvent id="end" name="Done" />
    <bpmn:sequenceFlow id="f1" sourceRef="start" targetRef="task" />
    <bpmn:sequenceFlow id="f2" sourceRef="task" targetRef="end" />
  </bpmn:process>
  <bpmndi:BPMNDiagram id="diagram">
    <bpmndi:BPMNPlane id="plane" bpmnElement="review">
      <bpmndi:BPMNShape id="start_di" bpmnElement="start"><dc:Bounds x="100" y="100" width="36" height="36" /></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="task_di" bpmnElement="task"><dc:Bounds x="200" y="78" width="120" height="80" /></bpmndi:BPMNShape>
      <bpmndi:BPMNShape id="end_di" bpmnElement="end"><dc:Bounds x="380" y="100" width="36" height="36" /></bpmndi:BPMNShape>
      <bpmndi:BPMNEdge id="f1_di" bpmnElement="f1"><di:waypoint x="136" y="118" /><di:waypoint x="200" y="118" /></bpmndi:BPMNEdge>
      <bpmndi:BPMNEdge id="f2_di" bpmnElement="f2"><di:waypoint x="320" y="118" /><di:waypoint x="380" y="118" /></bpmndi:BPMNEdge>
    </bpmndi:BPMNPlane>
  </bpmndi:BPMNDiagram>
</bpmn:definitions>`;

const bpmn = (start: string, task: string) => BPMN_XML.replace("TASK_NAME_START", start).replace("TASK_NAME", task);

export const BROKEN_MERMAID = "graph TD\n  A --> B --> ]]]";
export const FIXED_MERMAID = "graph TD\n  Fixed[Fixed now] --> Works";

const filler = (n: number, what: string) =>
  Array.from({ length: n }, (_, i) => `${what} paragraph ${i + 1}: the reading view keeps long pages readable.`).join("\n\n");

export function indexPage(remoteImage: string): string {
  return `---
title: Team handbook
icon: book-open
banner: _assets/banner.png
bannerPosition: 50% 30%
---

Welcome. Start with the [install steps](01-setup.md#install-steps), read the
[web guide](https://example.org/handbook), open the [manual](_assets/manual.pdf) or look at the
[release script](_assets/release.sh).

## Tables and tasks

| Area | Owner | State |
|---|---|---|
| Docs | Ana | ~~draft~~ done |
| Release | Ben | open |

- [x] write the first page
- [ ] publish it

Autolinked: www.example.com

## Code

\`\`\`ts
export function greet(name: string): string {
  return \`Hello, \${name}!\`; // a friendly line
}
\`\`\`

## Pictures

![a local picture](_assets/pic.png)

![a remote picture](${remoteImage})
`;
}

export function setupPage(): string {
  return `---
title: Setup
---

${filler(40, "Before")}

## Install steps

Run the installer.

${filler(40, "After")}
`;
}

export function diagramsPage(brokenMermaid: string): string {
  return `---
title: Diagrams
---

A flow and a process.

\`\`\`mermaid
graph LR
  Write --> Review --> Publish
\`\`\`

\`\`\`bpmn
${bpmn("Start", "Review")}
\`\`\`

\`\`\`mermaid
${brokenMermaid}
\`\`\`
`;
}

export const HOSTILE_PAGE = `---
title: Hostile
---

<script>window.__pwned = "script"; window.__bridge.invoke("hostile_probe", {});</script>

<img src="x" onerror="window.__pwned = 'img'; window.__bridge.invoke('hostile_probe', {})">

<a href="#" onclick="window.__pwned = 'onclick'">raw anchor</a>

[js link](javascript:window.__pwned='link';window.__bridge.invoke('hostile_probe',{}))
[vb link](vbscript:msgbox(1))
[data link](data:text/html;base64,PHNjcmlwdD53aW5kb3cuX19wd25lZD0xPC9zY3JpcHQ+)
[file link](file:///etc/passwd)

![svg with script](_assets/evil.svg)

\`\`\`mermaid
%%{init: {"securityLevel": "loose", "flowchart": {"htmlLabels": true}}}%%
graph TD
  A["<img src=x onerror=window.__pwned='mermaid-label'> label"] --> B["<b onmouseover=window.__pwned='b'>bold</b>"]
  click A call window.__bridge.invoke("hostile_probe")
  click B "javascript:window.__pwned='mermaid-click'" "tip"
\`\`\`

\`\`\`bpmn
${bpmn("&lt;img src=x onerror=&quot;window.__pwned='bpmn-label'&quot;&gt;", "&lt;script&gt;window.__pwned='bpmn'&lt;/script&gt;")}
\`\`\`
`;

/** Writes the project (a git working tree, as projects are); answers its root. */
export function makeReadingProject(parent: string, remoteImage: string): string {
  const root = join(parent, "handbook");
  const docs = join(root, ".project/docs");
  mkdirSync(join(docs, "_assets"), { recursive: true });
  execFileSync("git", ["init", "-q", root]);
  writeFileSync(join(docs, "index.md"), indexPage(remoteImage));
  writeFileSync(join(docs, "01-setup.md"), setupPage());
  writeFileSync(join(docs, "02-diagrams.md"), diagramsPage(BROKEN_MERMAID));
  writeFileSync(join(docs, "03-hostile.md"), HOSTILE_PAGE);
  writeFileSync(
    join(docs, "_assets/banner.png"),
    makePng(960, 240, (x, y) => [40 + Math.round((x / 960) * 80), 90 + Math.round((y / 240) * 60), 170]),
  );
  writeFileSync(join(docs, "_assets/pic.png"), makePng(160, 90, (x) => [230, 150 + Math.round((x / 160) * 80), 60]));
  writeFileSync(join(docs, "_assets/manual.pdf"), "%PDF-1.4\n%%EOF\n");
  writeFileSync(join(docs, "_assets/release.sh"), "#!/bin/sh\necho released\n");
  chmodSync(join(docs, "_assets/release.sh"), 0o755);
  writeFileSync(
    join(docs, "_assets/evil.svg"),
    `<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><script>window.top.__pwned = "svg"</script><rect width="40" height="40" fill="#c33"/></svg>`,
  );
  return root;
}
