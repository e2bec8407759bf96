// The picture under the pointer while a page is dragged: the page's title in a small label that
// sits below and to the right of the pointer, so the rows being aimed at stay in sight.

/** Where the label's corner is from the pointer, in CSS pixels. */
const OFFSET_X = -20;
const OFFSET_Y = -16;

/**
 * A label for `title` in the theme's colours, ready to hand to `setDragImage`; `remove` takes it
 * out of the page once the engine has taken its picture.
 */
export function dragImageOf(title: string): { element: HTMLElement; offsetX: number; offsetY: number; remove: () => void } {
  const element = document.createElement("div");
  element.textContent = title;
  element.className =
    "fixed top-0 left-0 max-w-[16rem] truncate rounded-md border border-zinc-300 bg-white px-2 py-1 text-[13px] text-zinc-900 shadow-md dark:border-zinc-600 dark:bg-zinc-800 dark:text-zinc-100";
  // Drawn for the engine's picture, which takes only what lies in the window, but behind the
  // page, so never seen in it.
  element.style.zIndex = "-1";
  element.style.pointerEvents = "none";
  document.body.append(element);
  return { element, offsetX: OFFSET_X, offsetY: OFFSET_Y, remove: () => element.remove() };
}
