// Where an edit element's text comes from: its code attribute, else its src, else its content.

export async function loadSketchText(el: HTMLElement): Promise<string> {
  const code = el.getAttribute("code");
  if (code !== null) return code;
  const src = el.getAttribute("src");
  if (src !== null) {
    try {
      const answer = await fetch(src);
      if (answer.ok) return await answer.text();
      console.error(`fendra: ${src} answered ${answer.status}`);
    } catch (e) {
      // A source that cannot be fetched leaves the element's own content to show.
      console.error(`fendra: ${src} could not be fetched`, e);
    }
  }
  return el.textContent ?? "";
}
