// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useRef, useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Dialog, DialogCloseButton, SAFE_ACTION, type DialogProps } from "./Dialog";

afterEach(cleanup);

function Form(props: Partial<DialogProps>) {
  return (
    <Dialog label="Rename" className="" {...props}>
      <input aria-label="Name" />
      <button type="button" disabled>
        Disabled
      </button>
      <button type="button">Cancel</button>
      <button type="button">Rename</button>
    </Dialog>
  );
}

const focusedName = () => (document.activeElement as HTMLElement | null)?.getAttribute("aria-label") ?? document.activeElement?.textContent;
const press = (key: string, shiftKey = false) => fireEvent.keyDown(document.activeElement ?? document.body, { key, shiftKey });

describe("Dialog", () => {
  it.each([
    ["Tab from the last control", "Rename", false, "Name"],
    ["Shift+Tab from the first control", "Name", true, "Rename"],
    ["Tab from the page behind", null, false, "Name"],
    ["Shift+Tab from the page behind", null, true, "Rename"],
  ])("keeps the focus inside: %s", (_what, from, shiftKey, to) => {
    render(
      <>
        <button type="button">Behind</button>
        <Form />
      </>,
    );
    const start = from === null ? screen.getByText("Behind") : from === "Name" ? screen.getByLabelText("Name") : screen.getByText("Rename");
    start.focus();
    press("Tab", shiftKey);
    expect(focusedName()).toBe(to);
  });

  it("leaves Tab between inner controls to the platform, skipping nothing by itself", () => {
    render(<Form />);
    screen.getByLabelText("Name").focus();
    const event = press("Tab");
    expect(event).toBe(true); // not prevented: the platform moves to the next control
    expect(focusedName()).toBe("Name");
  });

  it.each([
    ["dismissable", { onDismiss: true }, { escape: 1, outside: 1, inside: 0 }],
    ["while it must stay open", {}, { escape: 0, outside: 0, inside: 0 }],
    ["that keeps on a press outside", { onDismiss: true, keepOnOutsidePress: true }, { escape: 1, outside: 0, inside: 0 }],
    ["that handles Escape itself", { onDismiss: true, ownEscape: true }, { escape: 0, outside: 1, inside: 0 }],
  ])("a dialog %s closes on what its rules say", (_what, rules, expected) => {
    const count = { escape: 0, outside: 0, inside: 0 };
    let last: keyof typeof count = "escape";
    const onDismiss = vi.fn(() => count[last]++);
    render(<Form onDismiss={"onDismiss" in rules ? onDismiss : undefined} keepOnOutsidePress={"keepOnOutsidePress" in rules} ownEscape={"ownEscape" in rules} />);
    last = "escape";
    fireEvent.keyDown(window, { key: "Escape" });
    last = "outside";
    fireEvent.mouseDown(screen.getByRole("dialog"));
    last = "inside";
    fireEvent.mouseDown(screen.getByLabelText("Name"));
    expect(count).toEqual(expected);
  });

  it("Escape reaches only the dialog on top, before the page's own handlers", () => {
    const page = vi.fn();
    window.addEventListener("keydown", page);
    const below = vi.fn();
    const above = vi.fn();
    render(
      <>
        <Dialog label="Below" className="" onDismiss={below}>
          <button type="button">b</button>
        </Dialog>
        <Dialog label="Above" className="" onDismiss={above}>
          <button type="button">a</button>
        </Dialog>
      </>,
    );
    fireEvent.keyDown(window, { key: "Escape" });
    window.removeEventListener("keydown", page);
    expect([below.mock.calls.length, above.mock.calls.length, page.mock.calls.length]).toEqual([0, 1, 0]);
  });

  it("opens on the field its content or its owner chose, and gives the focus back when it closes", () => {
    function Owner() {
      const [open, setOpen] = useState(false);
      const focus = useRef<HTMLButtonElement>(null);
      return (
        <>
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
          {open && (
            <Dialog label="Pick" className="" onDismiss={() => setOpen(false)} initialFocus={focus}>
              <input aria-label="First" />
              <button type="button" ref={focus}>
                Chosen
              </button>
            </Dialog>
          )}
        </>
      );
    }
    render(<Owner />);
    const opener = screen.getByText("Open");
    opener.focus();
    fireEvent.click(opener);
    expect(focusedName()).toBe("Chosen");
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
  });

  it.each([
    ["its first field", <><button type="button">Help</button><input aria-label="Message" /><button type="button" {...SAFE_ACTION}>Cancel</button></>, "Message"],
    ["its safe action without a field", <><button type="button">Delete</button><button type="button" {...SAFE_ACTION}>Cancel</button></>, "Cancel"],
    ["an enabled field, not a disabled one", <><input aria-label="Off" disabled /><textarea aria-label="Notes" /></>, "Notes"],
  ])("with nothing chosen, opens on %s, not on its close button", (_what, content, focused) => {
    render(
      <Dialog label="Ask" className="">
        <DialogCloseButton onClose={() => {}} />
        {content}
      </Dialog>,
    );
    expect(focusedName()).toBe(focused);
  });
});
