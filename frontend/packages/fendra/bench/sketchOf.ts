// The sketch the benchmarks measure: buttons in rows of ten, `elements` in all.
export function sketchOf(elements: number): string {
  const lines: string[] = [];
  for (let i = 0; i < elements; i++) {
    const x = (i % 40) * 30;
    const y = Math.floor(i / 40) * 40;
    if (i % 10 === 0) lines.push(`row ${x} ${y} auto auto gap=8`);
    lines.push(`${i % 10 === 0 ? "" : "  "}element button ${x} ${y} 120 36 "Item ${i}" kind=primary tone="soft blue"`);
    if (i % 10 === 9) lines.push("end");
  }
  return lines.join("\n");
}
