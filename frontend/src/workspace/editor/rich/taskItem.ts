// Task lists: "- [ ] text" and "- [x] text". An item keeps its inline formatting, its further
// paragraphs and its nested items.
import TaskItem from "@tiptap/extension-task-item";
import TaskList from "@tiptap/extension-task-list";
import type TurndownService from "turndown";
import { bulletMarker, isTightList, itemBody, listItemText, type ElementToMarkdown } from "./lists";

export const taskListExtensions = [TaskList, TaskItem.configure({ nested: true })];

function checkboxOf(item: Element): HTMLInputElement | null {
  const first = item.firstElementChild;
  const box = first?.tagName === "P" ? first.firstElementChild : first;
  if (!box || box.tagName !== "INPUT" || (box as HTMLInputElement).type !== "checkbox") return null;
  // Only a checkbox with nothing before it opens a task item.
  const before = box.previousSibling;
  if (before && !(before.nodeType === 3 && before.textContent?.trim() === "")) return null;
  return box as HTMLInputElement;
}

function dropCheckbox(box: HTMLInputElement): void {
  const after = box.nextSibling;
  if (after?.nodeType === 3) after.textContent = (after.textContent ?? "").replace(/^ /, "");
  box.remove();
}

/**
 * Turns the converter's GitHub task items into the editor's task lists. A list whose items are
 * not all task items (or an ordered one) keeps its boxes as the text they were written as.
 */
export function markTaskLists(root: ParentNode): void {
  for (const list of Array.from(root.querySelectorAll("ul, ol"))) {
    const items = Array.from(list.children).filter((child) => child.tagName === "LI");
    const boxes = items.map(checkboxOf);
    if (boxes.every((box) => box === null)) continue;
    const asTasks = list.tagName === "UL" && boxes.every((box) => box !== null);
    items.forEach((item, index) => {
      const box = boxes[index];
      if (!box) return;
      if (asTasks) {
        item.setAttribute("data-type", "taskItem");
        item.setAttribute("data-checked", box.checked ? "true" : "false");
        dropCheckbox(box);
      } else {
        box.replaceWith(box.ownerDocument.createTextNode(box.checked ? "[x]" : "[ ]"));
      }
    });
    if (asTasks) list.setAttribute("data-type", "taskList");
  }
}

const isTaskList = (node: Node) => node.nodeName === "UL" && (node as HTMLElement).getAttribute("data-type") === "taskList";
const isTaskItem = (node: Node) => node.nodeName === "LI" && (node as HTMLElement).getAttribute("data-type") === "taskItem";

export function taskItemRules(convert: ElementToMarkdown): Record<string, TurndownService.Rule> {
  return {
    taskList: {
      filter: isTaskList,
      replacement: (content, node) => {
        const holder = node.parentNode;
        const item = holder && (isTaskItem(holder) ? holder : holder.parentNode);
        const nested = item?.nodeName === "LI" && (holder as Element).lastElementChild === node;
        return nested ? `\n${content}` : `\n\n${content}\n\n`;
      },
    },
    taskItemCheckbox: {
      filter: (node) => node.nodeName === "LABEL" && !!node.parentNode && isTaskItem(node.parentNode),
      replacement: () => "",
    },
    taskItem: {
      filter: isTaskItem,
      replacement: (content, node) => {
        const element = node as HTMLElement;
        const checked = element.getAttribute("data-checked") === "true";
        const blocks = Array.from(element.children).find((child) => child.tagName === "DIV") ?? element;
        const tight = isTightList(node.parentNode);
        const body = itemBody(blocks, tight, content, convert);
        let next = node.nextSibling;
        while (next && next.nodeName !== "LI") next = next.nextSibling;
        // Continuation lines start under the item's text, after the bullet.
        const bullet = bulletMarker(node.parentNode as Element | null);
        return listItemText(`${bullet}[${checked ? "x" : " "}] `, body, bullet.length, !tight && !!next);
      },
    },
  };
}
