// The editor keeps the marks of a piece of text in one fixed order, so "*a **b** c*" comes out of
// it as <em>a </em><strong><em>b</em></strong><em> c</em>, which would be written "*a* ***b*** *c*".
// Marks commute, so the inner mark is lifted out where that lets it join its neighbours again
// (out of a link too: "*see [the guide](g.md) now*"). A link whose text is its address is written
// as the address itself, which cannot hold formatting: the formatting inside it is lifted out
// around it ("**https://x/**").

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

/** The marks nested as only children inside `outer`, outermost first. */
function onlyChildMarks(outer: Element): Element[] {
  const chain: Element[] = [];
  let at: Element = outer;
  while (at.childNodes.length === 1 && isMark(at.firstChild)) {
    at = at.firstChild;
    chain.push(at);
  }
  return chain;
}

/** Takes `inner` (a mark nested as only children inside `outer`) out and puts it around `outer`. */
function lift(outer: Element, inner: Element): Element {
  const lifted = inner.cloneNode(false) as Element;
  inner.replaceWith(...Array.from(inner.childNodes));
  outer.replaceWith(lifted);
  lifted.appendChild(outer);
  return lifted;
}

export function joinSplitMarks(root: Element): void {
  // Deepest first: marks inside a link are joined before the link gives them up.
  for (const element of [root, ...Array.from(root.querySelectorAll("*"))].reverse()) {
    // Lift: X(Y(T(c))) next to a T becomes T(X(Y(c))); an address link gives up every mark inside it.
    for (const child of Array.from(element.childNodes)) {
      if (!isMark(child) && child.nodeName !== "A") continue;
      let top: Element = child as Element;
      for (;;) {
        const neighbours = [top.previousSibling, top.nextSibling];
        const chain = onlyChildMarks(child as Element).filter((mark) => mark.nodeName !== child.nodeName);
        const inner = isAddressLink(child) ? chain[0] : chain.find((mark) => neighbours.some((n) => isMark(n) && n.nodeName === mark.nodeName));
        if (!inner) break;
        top = lift(top, inner);
      }
    }
    joinRuns(element);
  }
}

/**
 * Join: T(a) T(b) becomes T(a b). Their attributes only say how each was written; a mark nested
 * in itself on the page ("*a _b_ c*") is one mark in the editor. What a join brings together may
 * join in turn: EM(a) EM(STRONG(b)) EM(STRONG(c)) is EM(a STRONG(b c)), "*a**bc***", not
 * "*a**b****c***".
 */
function joinRuns(element: Element): void {
  let joined: Element | null = null;
  for (const child of Array.from(element.childNodes)) {
    const previous = child.previousSibling;
    if (isMark(child) && isMark(previous) && previous.nodeName === child.nodeName) {
      previous.append(...Array.from(child.childNodes));
      child.remove();
      joined = previous;
    } else if (joined) {
      joinRuns(joined);
      joined = null;
    }
  }
  if (joined) joinRuns(joined);
}
