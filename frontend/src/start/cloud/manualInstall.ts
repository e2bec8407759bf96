import { cli_manual_install } from "../../native/commands";
import type { ManualInstall } from "../../native/types";

/**
 * What the dialog shows when the program cannot say (its answer failed): the tool into the
 * program's own prefix, where the program looks for it, with the npm found on PATH.
 */
export const FALLBACK_MANUAL_INSTALL: ManualInstall = {
  needs_node: false,
  command: "npm install --prefix ~/.verdalune/cli @verdalune-labs/cli --foreground-scripts",
};

/** The line to run by hand on this machine, and whether Node.js has to come first. */
export async function manualInstall(): Promise<ManualInstall> {
  try {
    return await cli_manual_install();
  } catch (error) {
    console.warn("could not work out the manual install command:", error);
    return FALLBACK_MANUAL_INSTALL;
  }
}
