import { defineConfig } from "vitest/config";

// The end-to-end suite drives the real program under Xvfb through WebKitWebDriver
// (frontend/e2e/run.sh sets up the display). Specs share one display, so they run one at a time.
export default defineConfig({
  test: {
    // VD_WEBVIEW_BENCH=1 runs the benchmarks in the real web view instead of the checks.
    include: process.env.VD_WEBVIEW_BENCH ? ["e2e/**/*.bench.ts"] : ["e2e/**/*.e2e.ts"],
    environment: "node",
    testTimeout: 90_000,
    hookTimeout: 90_000,
    fileParallelism: false,
    pool: "forks",
    reporters: ["default"],
  },
});
