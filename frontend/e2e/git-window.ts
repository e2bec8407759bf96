// Driving a project window's git views as a person would: buttons by their names, toasts,
// dialogs, and the window's store for what a test must arrange or inspect.
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { inPage, inPageAsync, screenshot, waitFor } from "./harness";

// textContent rather than getText: WebKit's visible-text rule drops text of truncated elements.
export const text = (el: WebElement) => el.getAttribute("textContent");

export function gitWindow(driver: WebDriver) {
  async function until<T>(condition: () => Promise<T | null | undefined | false>, description: string, ms = 20_000): Promise<T> {
    return (await waitFor(condition, description, ms)) as T;
  }

  /**
   * A button by its accessible label or its text (trimmed), or by the start of a name that goes on
   * with what the button shows ("Project history: main"); waits for it to exist and be enabled.
   */
  async function button(name: string, within?: string): Promise<WebElement> {
    return until(async () => {
      const scope = within ? await driver.findElement(By.css(within)) : driver;
      for (const b of await scope.findElements(By.css("button"))) {
        const label = (await b.getAttribute("aria-label")) ?? (await text(b)).trim();
        if ((label === name || label.startsWith(`${name}: `)) && (await b.isEnabled())) return b;
      }
      return null;
    }, `the button ${name}`);
  }

  async function click(name: string, within?: string): Promise<void> {
    await (await button(name, within)).click();
  }

  async function toasts(): Promise<string[]> {
    return Promise.all((await driver.findElements(By.css("[role=status]"))).map(text));
  }

  // A success toast stays a while and an error until it is dismissed: an earlier step's toast may
  // still show when the next step waits for its own, so a toast counts once.
  const seenToasts = new Set<string>();

  async function toast(part: string | RegExp): Promise<string> {
    const found = await until(async () => {
      for (const shown of await toasts()) {
        if (seenToasts.has(shown)) continue;
        if (typeof part === "string" ? shown.includes(part) : part.test(shown)) return shown;
      }
      return null;
    }, `a toast with ${String(part)}`);
    seenToasts.add(found);
    return found;
  }

  /** Dismisses every toast shown, so that what follows starts from none. */
  async function dismissToasts(): Promise<void> {
    // In the page: a toast that fades out meanwhile takes no click from the driver.
    await driver.executeScript(
      'document.querySelectorAll(\'[role=status] button[aria-label="Dismiss"]\').forEach((b) => b.click());',
    );
    await until(async () => (await driver.findElements(By.css("[role=status]"))).length === 0, "the toasts to go");
  }

  async function dialogText(role = "dialog"): Promise<string> {
    return until(async () => {
      const found = await driver.findElements(By.css(`[role=${role}]`));
      return found.length ? text(found[0]) : null;
    }, `the ${role}`);
  }

  /** The text of the dialog of `role` once it holds `part` (another may still be closing). */
  async function dialogWith(part: string, role = "alertdialog"): Promise<string> {
    return until(async () => {
      for (const found of await driver.findElements(By.css(`[role=${role}]`))) {
        const shown = await text(found);
        if (shown.includes(part)) return shown;
      }
      return null;
    }, `a ${role} with ${part}`);
  }

  async function gone(selector: string, description: string): Promise<void> {
    await waitFor(async () => (await driver.findElements(By.css(selector))).length === 0, description);
  }

  async function painted(): Promise<void> {
    await inPage(driver, "requestAnimationFrame(() => requestAnimationFrame(() => done(null)))");
  }

  /** Screenshots `name` in the light and the dark theme, then goes back to light. */
  async function inBothThemes(name: string): Promise<void> {
    for (const theme of ["light", "dark"]) {
      await driver.executeScript("document.documentElement.classList.toggle('dark', arguments[0] === 'dark');", theme);
      // Toasts ease their colours over to the theme.
      await until(() => driver.executeScript<boolean>("return document.getAnimations().length === 0;"), "the colours to settle");
      await painted();
      await screenshot(driver, `${name}-${theme}`);
    }
    await driver.executeScript("document.documentElement.classList.remove('dark');");
  }

  /** Runs a body in the page with `store` bound to the window's store (driven runs only). */
  function store<T>(body: string): Promise<T> {
    return inPageAsync<T>(driver, `const store = window.__workspaceStore; ${body}`);
  }

  return { until, button, click, toasts, toast, dismissToasts, dialogText, dialogWith, gone, painted, inBothThemes, store };
}
