import { useCallback, useEffect, useState } from "react";
import { cli_version } from "../native/commands";
import { compareCliVersion, REQUIRED_CLI_VERSION } from "../shell/cliVersion";

export interface ToolVersionWarning {
  /** undefined until `cli_version` answers; null when the tool is missing or the call failed. */
  version: string | null | undefined;
  /** Whether the tool-update dialog should be over the current screen. */
  due: boolean;
  /** The user put the update off; lasts until the page reloads. */
  dismiss(): void;
  /** Reads the version again after the tool was updated; answers what it read. */
  refresh(): Promise<string | null>;
}

async function readVersion(): Promise<string | null> {
  try {
    return (await cli_version()) ?? null;
  } catch {
    return null;
  }
}

export function useToolVersionWarning(): ToolVersionWarning {
  const [version, setVersion] = useState<string | null | undefined>(undefined);
  const [dismissed, setDismissed] = useState(false);

  useEffect(() => {
    let live = true;
    void readVersion().then((v) => live && setVersion(v));
    return () => {
      live = false;
    };
  }, []);

  const refresh = useCallback(async () => {
    const now = await readVersion();
    setVersion(now);
    return now;
  }, []);
  const dismiss = useCallback(() => setDismissed(true), []);
  const due = typeof version === "string" && compareCliVersion(version, REQUIRED_CLI_VERSION) && !dismissed;
  return { version, due, dismiss, refresh };
}
