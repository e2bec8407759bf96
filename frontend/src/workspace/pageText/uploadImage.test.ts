import { afterEach, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { createFakeBridge } from "../../test/fakeBridge";
import { fileBase64, uploadImage } from "./uploadImage";

afterEach(() => setBridgeForTests(undefined));

describe("uploadImage", () => {
  it("stores an image under its own name with its bytes in base64", async () => {
    const fake = createFakeBridge("project-1");
    fake.handle("write_asset", (args) => `_assets/${String(args.filename)}`);
    setBridgeForTests(fake);
    const file = new File([new Uint8Array([0, 1, 2, 250, 255])], "shot 1.png", { type: "image/png" });
    await expect(uploadImage("/p", file)).resolves.toBe("_assets/shot 1.png");
    expect(fake.callsOf("write_asset")).toEqual([{ projectRoot: "/p", filename: "shot 1.png", base64: "AAEC+v8=" }]);
  });

  it("takes no file that is not an image", async () => {
    const fake = createFakeBridge("project-1");
    setBridgeForTests(fake);
    await expect(uploadImage("/p", new File(["x"], "a.txt", { type: "text/plain" }))).resolves.toBeNull();
    expect(fake.calls).toEqual([]);
  });

  it("passes the native failure on", async () => {
    const fake = createFakeBridge("project-1");
    fake.handle("write_asset", () => {
      throw "write asset: No space left on device (os error 28)";
    });
    setBridgeForTests(fake);
    const file = new File(["x"], "a.png", { type: "image/png" });
    await expect(uploadImage("/p", file)).rejects.toBe("write asset: No space left on device (os error 28)");
  });

  it("encodes large files the same way a data URL does", async () => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 7) % 256);
    expect(await fileBase64(new Blob([bytes]))).toBe(Buffer.from(bytes).toString("base64"));
  });
});
