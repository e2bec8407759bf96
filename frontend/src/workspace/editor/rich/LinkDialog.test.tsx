// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { LinkDialog } from "./LinkDialog";

afterEach(cleanup);

describe("the link dialog's URL tab", () => {
  it.each([
    ["https://example.org/a", null],
    ["mailto:team@example.org", null],
    ["irc://irc.example.org/docs", null],
    ["../guide.md#setup", null],
    ["tel:+15550100", 'Links starting with "tel:" cannot be inserted.'],
    ["javascript:alert(1)", 'Links starting with "javascript:" cannot be inserted.'],
  ])("%s", (address, refusal) => {
    const onInsertUrl = vi.fn();
    render(<LinkDialog href="" label="" docs={[]} onInsertPage={() => {}} onInsertUrl={onInsertUrl} onRemove={() => {}} onClose={() => {}} />);
    fireEvent.click(screen.getByRole("tab", { name: "URL" }));
    fireEvent.change(screen.getByPlaceholderText("https://…"), { target: { value: address } });
    fireEvent.click(screen.getByRole("button", { name: "Insert" }));
    // An address the page would lose at the next save is never inserted.
    expect(screen.queryByRole("alert")?.textContent ?? null).toBe(refusal);
    expect(onInsertUrl).toHaveBeenCalledTimes(refusal === null ? 1 : 0);
  });
});
