// An image chosen, dropped or pasted into a page is stored as a copy under the docs root's
// `_assets` folder; the page then refers to it by its docs-relative path.
import { write_asset } from "../../native/commands";

export function isImageFile(file: Pick<Blob, "type">): boolean {
  return file.type.startsWith("image/");
}

/** The standard base64 text of a file's bytes, as a data URL carries it after its ",". */
export async function fileBase64(file: Blob): Promise<string> {
  const bytes = new Uint8Array(await file.arrayBuffer());
  let binary = "";
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}

/**
 * Stores an image and answers its docs-relative path ("_assets/<stored name>"); a file that is
 * not an image is not taken (null). A failed write rejects with the native error text, which
 * each caller shows in its own way.
 */
export async function uploadImage(projectRoot: string, file: File): Promise<string | null> {
  if (!isImageFile(file)) return null;
  return write_asset(projectRoot, file.name, await fileBase64(file));
}
