// The editor keeps the marks of a piece of text in one fixed order, so "*a **b** c*" comes out of
// it as <em>a </em><strong><em>b</em></strong><em> c</em>, which would be written "*a* ***b*** *c*".
// Marks commute, so the inner mark is lifted out where that lets it join its neighbours again.
// A link whose text is its address is written as the address itself, which cannot hold formatting:
// the formatting inside it is lifted out around it ("**https://x/**").

const MARKS = new Set(["EM", "STRONG", "U", "S", "DEL"]);

function isMark(node: Node | null): node is Element {
  return !!node && node.nodeType === 1 && MARKS.has(node.nodeName);
}

function isAddressLink(node: Node): node is HTMLAnchorElement {
  if (node.nodeName !== "A") return false;
  const href = (node as Element).getAttribute("href") ?? "";
  const text = node.textContent ?? "";
  return text === href || href === `mailto:${text}` || href === `http://${text}`;
}

function sameAttributes(a: Element, b: Element): boolean {
  if (a.attributes.length !== b.attributes.length) return false;
  return Array.from(a.attributes).every((attribute) => b.getAttribute(attribute.name) === attribute.value);
}

/** Puts `outer`'s only child mark `inner` around `outer`. */
function lift(outer: Element, inner: Element): void {
  const lifted = inner.cloneNode(false) as Element;
  outer.replaceWith(lifted);
  lifted.appendChild(outer);
  outer.replaceChildren(...Array.from(inner.childNodes));
}

/** The mark directly inside `outer` when it is its only child. */
function onlyInnerMark(outer: Element): Element | null {
  return outer.childNodes.length === 1 && isMark(outer.firstChild) ? outer.firstChild : null;
}

export function joinSplitMarks(root: Element): void {
  for (const element of [root, ...Array.from(root.querySelectorAll("*"))]) {
    // Lift: X(T(c)) next to a T becomes T(X(c)); an address link gives up every mark inside it.
    for (const child of Array.from(element.childNodes)) {
      const outer: Node = child;
      for (;;) {
        if (!isMark(outer) && !isAddressLink(outer)) break;
        const inner = onlyInnerMark(outer as Element);
        if (!inner || inner.nodeName === outer.nodeName) break;
        const neighbours = [outer.previousSibling, outer.nextSibling];
        const joinsNeighbour = neighbours.some((n) => isMark(n) && n.nodeName === inner.nodeName);
        if (!joinsNeighbour && !isAddressLink(outer)) break;
        lift(outer as Element, inner);
        if (!isAddressLink(outer)) break;
      }
    }
    // Join: T(a) T(b) becomes T(a b).
    for (const child of Array.from(element.childNodes)) {
      const previous = child.previousSibling;
      if (isMark(child) && isMark(previous) && previous.nodeName === child.nodeName && sameAttributes(child, previous)) {
        previous.append(...Array.from(child.childNodes));
        child.remove();
      }
    }
  }
}
