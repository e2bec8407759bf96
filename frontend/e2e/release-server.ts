// A loopback release server for the updater checks: a manifest, and a package that can be held
// back part-way so a test sees the download's progress. Keys and signatures come from Debian's
// `minisign`, made per run.
import { execFileSync } from "node:child_process";
import { chmodSync, copyFileSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { createServer, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { programPath } from "./harness";

export interface ReleaseKeys {
  dir: string;
  publicKeyFile: string;
  sign(file: string): string;
}

export function makeReleaseKeys(): ReleaseKeys {
  const dir = mkdtempSync(join(tmpdir(), "vd-e2e-keys-"));
  execFileSync("minisign", ["-G", "-W", "-p", join(dir, "key.pub"), "-s", join(dir, "key.sec")], { stdio: "ignore" });
  return {
    dir,
    publicKeyFile: readFileSync(join(dir, "key.pub"), "utf8"),
    sign(file) {
      const sig = join(dir, "out.minisig");
      execFileSync("minisign", ["-S", "-s", join(dir, "key.sec"), "-m", file, "-x", sig, "-t", "verdalune-docs 0.3.9"], {
        stdio: "ignore",
      });
      return readFileSync(sig, "utf8");
    },
  };
}

/**
 * The "new build" the updater installs: a stand-in program of version 0.3.9 that writes its
 * version and arguments to the marker file named by VD_E2E_RESTART_MARKER, then ends.
 */
export function newBuildScript(): string {
  return '#!/bin/sh\nprintf "verdalune-docs 0.3.9 %s\\n" "$*" > "$VD_E2E_RESTART_MARKER"\n';
}

/** A copy of the program in a folder of its own, so an update can replace it. */
export function installedCopy(): { dir: string; program: string } {
  const dir = mkdtempSync(join(tmpdir(), "vd-e2e-install-"));
  const program = join(dir, "verdalune-docs");
  copyFileSync(programPath, program);
  chmodSync(program, 0o755);
  return { dir, program };
}

export class ReleaseServer {
  private server: Server;
  manifest: unknown = null;
  packageBody = Buffer.alloc(0);
  /** Bytes of the package sent before the server waits for `release()`. */
  holdAfter: number | null = null;
  /** After `holdAfter` bytes, one byte every this many milliseconds instead of waiting. */
  trickleMs: number | null = null;
  private held: (() => void) | null = null;
  requests: string[] = [];

  private constructor(server: Server) {
    this.server = server;
  }

  static async start(): Promise<ReleaseServer> {
    const server = createServer();
    const release = new ReleaseServer(server);
    server.on("request", (req, res) => release.answer(req.url ?? "", res));
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
    return release;
  }

  get url(): string {
    return `http://127.0.0.1:${(this.server.address() as AddressInfo).port}`;
  }

  /** Offers `version` with the package and its signature. */
  offer(version: string, signature: string, notes = "## What's new\n\n- Faster start.") {
    this.manifest = {
      version,
      notes,
      pub_date: "2026-12-15T12:00:00Z",
      platforms: { "linux-x86_64": { url: `${this.url}/pkg/verdalune-docs`, signature } },
    };
  }

  release(): void {
    this.held?.();
    this.held = null;
  }

  private answer(path: string, res: ServerResponse) {
    this.requests.push(path);
    if (path === "/latest.json" && this.manifest) {
      res.writeHead(200, { "Content-Type": "application/json" });
      res.end(JSON.stringify(this.manifest));
    } else if (path === "/pkg/verdalune-docs") {
      res.writeHead(200, { "Content-Length": String(this.packageBody.length) });
      const cut = this.holdAfter ?? this.packageBody.length;
      res.write(this.packageBody.subarray(0, cut));
      const rest = () => res.end(this.packageBody.subarray(cut));
      if (cut < this.packageBody.length && this.trickleMs !== null) this.trickle(res, cut, this.trickleMs);
      else if (cut < this.packageBody.length) this.held = rest;
      else rest();
    } else {
      res.writeHead(404);
      res.end();
    }
  }

  /** Sends the rest a byte at a time until it is sent or the client goes. */
  private trickle(res: ServerResponse, from: number, everyMs: number) {
    let at = from;
    const timer = setInterval(() => {
      if (res.destroyed || at >= this.packageBody.length) {
        clearInterval(timer);
        if (!res.destroyed) res.end();
        return;
      }
      res.write(this.packageBody.subarray(at, at + 1));
      at += 1;
    }, everyMs);
    res.on("close", () => clearInterval(timer));
  }

  async close(): Promise<void> {
    this.release();
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }
}

export function writeExecutable(path: string, text: string | Buffer): void {
  writeFileSync(path, text);
  chmodSync(path, 0o755);
}
