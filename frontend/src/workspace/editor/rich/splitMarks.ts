// The editor keeps the marks of a piece of text in one fixed order, so "*a **b** c*" comes out of
// it as <em>a </em><strong><em>b</em></strong><em> c</em>, which would be written "*a* ***b*** *c*".
// Marks commute, so the inner mark is lifted out where that lets it join its neighbours again.

const MARKS = new Set(["EM", "STRONG", "U", "S", "DEL"]);

function isMark(node: Node | null): node is Element {
  return !!node && node.nodeType === 1 && MARKS.has(node.nodeName);
}

/** The mark directly inside `outer` when it is its only child. */
function onlyInnerMark(outer: Element): Element | null {
  return outer.childNodes.length === 1 && isMark(outer.firstChild) ? outer.firstChild : null;
}

export function joinSplitMarks(root: Element): void {
  for (const element of [root, ...Array.from(root.querySelectorAll("*"))]) {
    // Lift: X(T(c)) next to a T becomes T(X(c)).
    for (const child of Array.from(element.childNodes)) {
      if (!isMark(child)) continue;
      const inner = onlyInnerMark(child);
      if (!inner || inner.nodeName === child.nodeName) continue;
      const neighbours = [child.previousSibling, child.nextSibling];
      if (!neighbours.some((n) => isMark(n) && n.nodeName === inner.nodeName)) continue;
      const lifted = child.ownerDocument.createElement(inner.nodeName.toLowerCase());
      child.replaceWith(lifted);
      lifted.appendChild(child);
      child.replaceChildren(...Array.from(inner.childNodes));
    }
    // Join: T(a) T(b) becomes T(a b).
    for (const child of Array.from(element.childNodes)) {
      const previous = child.previousSibling;
      if (isMark(child) && isMark(previous) && previous.nodeName === child.nodeName && child.attributes.length === 0 && previous.attributes.length === 0) {
        previous.append(...Array.from(child.childNodes));
        child.remove();
      }
    }
  }
}
