/** The oldest command-line tool this program works with. */
export const REQUIRED_CLI_VERSION = "0.9.5";

function leadingNumber(part: string | undefined): number {
  const digits = /^\d+/.exec(part ?? "");
  return digits ? Number(digits[0]) : 0;
}

/** True when `installed` is older than `required`, comparing major, minor and patch only. */
export function compareCliVersion(installed: string, required: string): boolean {
  const a = installed.split(".");
  const b = required.split(".");
  for (let i = 0; i < 3; i++) {
    const x = leadingNumber(a[i]);
    const y = leadingNumber(b[i]);
    if (x !== y) return x < y;
  }
  return false;
}
