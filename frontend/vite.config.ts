/// <reference types="vitest/config" />
import tailwindcss from "@tailwindcss/vite";
import { defineConfig } from "vite";
import { startupBudget } from "./tools/startupBudget";
import { structuralSelectors } from "./tools/structuralSelectors";
import { universalPseudoElements } from "./tools/universalPseudoElements";

// The UI is embedded into the program and served from memory; relative asset URLs keep it
// independent of the scheme and host it is served under.
export default defineConfig({
  base: "./",
  plugins: [tailwindcss(), startupBudget(), structuralSelectors(), universalPseudoElements()],
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
    sourcemap: false,
    // The engine preloads modules itself; the polyfill's own fetch of each preloaded file would
    // be one more request for it, answered again and thrown away.
    modulePreload: { polyfill: false },
    rolldownOptions: {
      // lucide-react marks its modules "use client" for server rendering, which a page bundle
      // has no use for; the warning about dropping it is noise.
      onLog(level, log, handler) {
        if (log.code === "MODULE_LEVEL_DIRECTIVE") return;
        handler(level, log);
      },
    },
  },
  // The reading view's renderer worker loads its highlighter on demand, which needs module chunks.
  worker: { format: "es" },
  server: { port: 5173, strictPort: true },
  test: {
    include: ["src/**/*.test.{ts,tsx}", "packages/*/src/**/*.test.ts", "tools/**/*.test.ts"],
    environment: "node",
    // The suite runs its files side by side; on a busy or slower machine a page rendered in jsdom
    // can take several seconds, so a test fails on a hang, not on the machine's speed.
    testTimeout: 30_000,
    hookTimeout: 30_000,
    setupFiles: ["src/test/setup.ts"],
    // `npm run bench`: the benchmarks that run in this process; those in e2e/ drive the real
    // program and run through e2e/run.sh.
    benchmark: { include: ["bench/**/*.bench.{ts,tsx}", "packages/*/bench/**/*.bench.ts"] },
  },
});
