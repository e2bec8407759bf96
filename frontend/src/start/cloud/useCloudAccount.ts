import { useCallback, useEffect, useRef, useState } from "react";
import { cli_login, cli_logout, cli_whoami } from "../../native/commands";
import type { CliAccountStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";

export const SIGN_IN_POLL_MS = 2_000;
export const SIGN_IN_POLL_TICKS = 90;

const WHOAMI_FAILED: CliAccountStatus = { status: "error", message: "whoami failed" };

export interface CloudAccount {
  /** undefined until the first answer. */
  account: CliAccountStatus | undefined;
  polling: boolean;
  signIn(): Promise<void>;
  signOut(): Promise<void>;
  cancelPolling(): void;
  /** Reads the sign-in state again (after the tool was installed). */
  reload(): void;
}

/**
 * The start screen's cloud account. Signing in finishes in the browser, so after `cli_login` the
 * state is asked again every 2 s until the tool reports a signed-in user or 90 ticks have passed.
 */
export function useCloudAccount(setMessage: (message: string | null) => void): CloudAccount {
  const [account, setAccount] = useState<CliAccountStatus | undefined>(undefined);
  const [polling, setPolling] = useState(false);
  // Each polling run has its own number; a tick or an answer of an ended run does nothing.
  const run = useRef(0);
  const timer = useRef<ReturnType<typeof setInterval> | undefined>(undefined);
  const mounted = useRef(true);

  const stopPolling = useCallback(() => {
    run.current += 1;
    clearInterval(timer.current);
    timer.current = undefined;
    if (mounted.current) setPolling(false);
  }, []);

  const reload = useCallback(() => {
    cli_whoami().then(
      (answer) => mounted.current && setAccount(answer),
      () => mounted.current && setAccount(WHOAMI_FAILED),
    );
  }, []);

  useEffect(() => {
    mounted.current = true;
    reload();
    return () => {
      mounted.current = false;
      run.current += 1;
      clearInterval(timer.current);
    };
  }, [reload]);

  const startPolling = useCallback(() => {
    stopPolling();
    const mine = run.current;
    let ticks = 0;
    setPolling(true);
    timer.current = setInterval(() => {
      if (run.current !== mine) return;
      ticks += 1;
      const last = ticks >= SIGN_IN_POLL_TICKS;
      cli_whoami().then(
        (answer) => {
          if (run.current !== mine || answer.status !== "logged_in") return;
          setAccount(answer);
          stopPolling();
        },
        () => {}, // a failed tick is only a missed look; the next one asks again
      );
      if (last) stopPolling();
    }, SIGN_IN_POLL_MS);
  }, [stopPolling]);

  const signIn = useCallback(async () => {
    setMessage(null);
    try {
      await cli_login();
    } catch (error) {
      setMessage(errorText(error));
      return;
    }
    if (mounted.current) startPolling();
  }, [setMessage, startPolling]);

  const signOut = useCallback(async () => {
    try {
      const answer = await cli_logout();
      if (mounted.current) setAccount(answer);
    } catch (error) {
      setMessage(`Sign out failed: ${errorText(error)}`);
    }
  }, [setMessage]);

  return { account, polling, signIn, signOut, cancelPolling: stopPolling, reload };
}
