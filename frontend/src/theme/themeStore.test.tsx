// @vitest-environment jsdom
import { act, cleanup, render, screen, fireEvent } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { stubSystemScheme } from "../test/matchMedia";
import { ThemeToggle } from "./ThemeToggle";
import {
  getThemeSnapshot,
  parseThemeMode,
  resetThemeStoreForTests,
  resolveTheme,
  setThemeMode,
  THEME_KEY,
} from "./themeStore";

const root = document.documentElement;

beforeEach(() => {
  localStorage.clear();
  resetThemeStoreForTests();
  root.className = "";
});
afterEach(cleanup);

describe("theme resolution", () => {
  it.each([
    ["light", "light"],
    ["dark", "dark"],
    ["system", "system"],
    [null, "system"],
    ["Dark", "system"],
    ["", "system"],
  ])("stored %o is mode %s", (stored, mode) => {
    expect(parseThemeMode(stored)).toBe(mode);
  });

  it.each([
    ["system", true, "dark"],
    ["system", false, "light"],
    ["light", true, "light"],
    ["dark", false, "dark"],
  ] as const)("%s with a dark system %s resolves to %s", (mode, systemDark, resolved) => {
    expect(resolveTheme(mode, systemDark)).toBe(resolved);
  });
});

describe("theme store", () => {
  it("reads the stored mode once and applies a new one to the root element and storage", () => {
    stubSystemScheme(true);
    localStorage.setItem(THEME_KEY, "light");
    expect(getThemeSnapshot()).toEqual({ mode: "light", resolved: "light" });

    setThemeMode("dark");
    expect(localStorage.getItem(THEME_KEY)).toBe("dark");
    expect(root.classList.contains("dark")).toBe(true);
    expect(root.style.colorScheme).toBe("dark");

    setThemeMode("system");
    expect(getThemeSnapshot()).toEqual({ mode: "system", resolved: "dark" });
  });

  it("follows the system preference in system mode only", () => {
    const system = stubSystemScheme(false);
    setThemeMode("system");
    system.setDark(true);
    expect(getThemeSnapshot().resolved).toBe("dark");
    expect(root.classList.contains("dark")).toBe(true);

    setThemeMode("light");
    system.setDark(false);
    system.setDark(true);
    expect(getThemeSnapshot().resolved).toBe("light");
    expect(root.classList.contains("dark")).toBe(false);
  });

  it("keeps the chosen mode for the page when storage refuses it", () => {
    stubSystemScheme(false);
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = () => {
      throw new Error("quota");
    };
    try {
      setThemeMode("dark");
    } finally {
      Storage.prototype.setItem = setItem;
    }
    expect(getThemeSnapshot()).toEqual({ mode: "dark", resolved: "dark" });
  });
});

describe("ThemeToggle", () => {
  it("cycles system → light → dark → system, naming the current mode", () => {
    stubSystemScheme(false);
    render(<ThemeToggle />);
    const names: string[] = [];
    for (let i = 0; i < 4; i++) {
      const button = screen.getByRole("button");
      names.push(`${button.getAttribute("aria-label")} / ${button.getAttribute("title")}`);
      act(() => fireEvent.click(button));
    }
    expect(names).toEqual([
      "Theme: System / Theme: System (click to cycle)",
      "Theme: Light / Theme: Light (click to cycle)",
      "Theme: Dark / Theme: Dark (click to cycle)",
      "Theme: System / Theme: System (click to cycle)",
    ]);
  });
});
