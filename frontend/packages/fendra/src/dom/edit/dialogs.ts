// The promote-to-component dialog, the confirmation and the message box, drawn in the page itself.
import { panelVar } from "./style";

export interface PromotionAnswer {
  name: string;
  params: string[];
}

function layer(): HTMLDivElement {
  const backdrop = document.createElement("div");
  backdrop.className = "fendra-dialog-backdrop";
  Object.assign(backdrop.style, {
    position: "fixed",
    inset: "0",
    background: "rgba(0,0,0,0.40)",
    zIndex: "2147483100",
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    font: "13px system-ui, -apple-system, sans-serif",
  });
  return backdrop;
}

function panel(tag: "form" | "div"): HTMLElement {
  const box = document.createElement(tag);
  Object.assign(box.style, {
    background: panelVar("bg", "#ffffff"),
    color: panelVar("fg", "#222222"),
    border: `1px solid ${panelVar("border", "#e4e4e7")}`,
    borderRadius: "8px",
    padding: "16px",
    minWidth: "320px",
    display: "flex",
    flexDirection: "column",
    gap: "10px",
    boxShadow: "0 12px 40px rgba(0,0,0,0.25)",
  });
  return box;
}

function field(label: string, placeholder: string): { row: HTMLLabelElement; input: HTMLInputElement } {
  const row = document.createElement("label");
  Object.assign(row.style, { display: "flex", flexDirection: "column", gap: "4px" });
  const caption = document.createElement("span");
  caption.textContent = label;
  const input = document.createElement("input");
  input.placeholder = placeholder;
  Object.assign(input.style, {
    padding: "6px 8px",
    border: `1px solid ${panelVar("input-border", "#d4d4d8")}`,
    borderRadius: "4px",
    background: panelVar("input-bg", "#ffffff"),
    color: "inherit",
    font: "inherit",
  });
  row.append(caption, input);
  return { row, input };
}

function button(text: string, primary: boolean): HTMLButtonElement {
  const b = document.createElement("button");
  b.textContent = text;
  Object.assign(b.style, {
    padding: "6px 14px",
    borderRadius: "4px",
    border: `1px solid ${primary ? panelVar("accent", "#3573b8") : panelVar("border", "#e4e4e7")}`,
    background: primary ? panelVar("accent", "#3573b8") : "transparent",
    color: primary ? panelVar("accent-fg", "#ffffff") : "inherit",
    font: "inherit",
    cursor: "pointer",
  });
  return b;
}

/** The name and parameters for the new component, or null when the user backs out. */
export function askPromotion(): Promise<PromotionAnswer | null> {
  return new Promise((resolve) => {
    const backdrop = layer();
    backdrop.dataset.fendraDialog = "promote";
    const form = panel("form") as HTMLFormElement;
    const title = document.createElement("div");
    title.textContent = "Promote selection to component";
    title.style.fontWeight = "600";
    const name = field("Name (kebab-case)", "my-card");
    name.input.required = true;
    name.input.name = "name";
    const params = field("Params (comma-separated, optional)", "title, subtitle");
    params.input.name = "params";
    const actions = document.createElement("div");
    Object.assign(actions.style, { display: "flex", justifyContent: "flex-end", gap: "8px" });
    const cancel = button("Cancel", false);
    cancel.type = "button";
    const create = button("Create", true);
    create.type = "submit";
    actions.append(cancel, create);
    form.append(title, name.row, params.row, actions);
    backdrop.append(form);

    const finish = (answer: PromotionAnswer | null) => {
      window.removeEventListener("keydown", onKey, true);
      backdrop.remove();
      resolve(answer);
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        finish(null);
      }
    };
    window.addEventListener("keydown", onKey, true);
    cancel.addEventListener("click", () => finish(null));
    backdrop.addEventListener("pointerdown", (e) => {
      if (e.target === backdrop) finish(null);
    });
    form.noValidate = true;
    form.addEventListener("submit", (e) => {
      e.preventDefault();
      const trimmed = name.input.value.trim();
      if (trimmed === "") {
        name.input.focus();
        return;
      }
      const list = params.input.value.split(",").map((p) => p.trim()).filter((p) => p !== "");
      finish({ name: trimmed, params: list });
    });
    document.body.append(backdrop);
    name.input.focus();
  });
}

/** A message with an OK button; the text is set as text, never as markup. */
export function showMessage(message: string): void {
  const backdrop = layer();
  backdrop.dataset.fendraDialog = "message";
  const box = panel("div");
  const text = document.createElement("div");
  text.setAttribute("role", "alert");
  text.textContent = message;
  text.style.whiteSpace = "pre-wrap";
  const ok = button("OK", true);
  ok.style.alignSelf = "flex-end";
  const close = () => {
    window.removeEventListener("keydown", onKey, true);
    backdrop.remove();
  };
  const onKey = (e: KeyboardEvent) => {
    if (e.key === "Escape" || e.key === "Enter") {
      e.preventDefault();
      close();
    }
  };
  ok.addEventListener("click", close);
  window.addEventListener("keydown", onKey, true);
  box.append(text, ok);
  backdrop.append(box);
  document.body.append(backdrop);
  ok.focus();
}

/** Asks a yes-or-no question; resolves true on consent. */
export function askConfirm(message: string, confirmLabel = "Delete"): Promise<boolean> {
  return new Promise((resolve) => {
    const backdrop = layer();
    backdrop.dataset.fendraDialog = "confirm";
    const box = panel("div");
    const text = document.createElement("div");
    text.textContent = message;
    text.style.whiteSpace = "pre-wrap";
    const actions = document.createElement("div");
    Object.assign(actions.style, { display: "flex", justifyContent: "flex-end", gap: "8px" });
    const cancel = button("Cancel", false);
    const yes = button(confirmLabel, true);
    actions.append(cancel, yes);
    const finish = (answer: boolean) => {
      window.removeEventListener("keydown", onKey, true);
      backdrop.remove();
      resolve(answer);
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        e.preventDefault();
        finish(false);
      }
    };
    cancel.addEventListener("click", () => finish(false));
    yes.addEventListener("click", () => finish(true));
    backdrop.addEventListener("pointerdown", (e) => {
      if (e.target === backdrop) finish(false);
    });
    window.addEventListener("keydown", onKey, true);
    box.append(text, actions);
    backdrop.append(box);
    document.body.append(backdrop);
    yes.focus();
  });
}
