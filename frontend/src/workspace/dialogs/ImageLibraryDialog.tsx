import { Upload } from "lucide-react";
import { useEffect, useRef, useState, type DragEvent } from "react";
import { list_assets } from "../../native/commands";
import { errorText } from "../../shared/errorText";
import { assetDisplayName, docAssetAddress, isImageFile, uploadImage } from "../pageText";
import { EditorDialogFrame } from "./dialogParts";

export interface ImageLibraryDialogProps {
  projectRoot: string;
  /** Inserts the image stored at this docs-relative path. */
  onInsert: (path: string) => void;
  onError: (message: string) => void;
  onClose: () => void;
}

/** Mounted once per opening, so every opening lists the assets afresh. */
export function ImageLibraryDialog({ projectRoot, onInsert, onError, onClose }: ImageLibraryDialogProps) {
  const panel = useRef<HTMLDivElement>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const [assets, setAssets] = useState<string[]>([]);
  const [busy, setBusy] = useState(false);

  useEffect(() => {
    let live = true;
    list_assets(projectRoot).then(
      (paths) => live && setAssets(paths),
      (error: unknown) => {
        // The library then shows as empty; uploading still works.
        console.warn(`Listing the assets failed: ${errorText(error)}`);
        if (live) setAssets([]);
      },
    );
    return () => {
      live = false;
    };
  }, [projectRoot]);

  const upload = async (file: File | undefined) => {
    if (!file || !isImageFile(file) || busy) return;
    setBusy(true);
    try {
      const stored = await uploadImage(projectRoot, file);
      if (stored) onInsert(stored);
    } catch (error) {
      onError(`Image upload failed: ${errorText(error)}`);
    } finally {
      setBusy(false);
    }
  };
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    void upload(event.dataTransfer.files[0]);
  };

  return (
    <EditorDialogFrame title="Insert image" panel={panel} onClose={onClose}>
      <div className="flex min-h-0 flex-col gap-3 p-4">
        <button
          type="button"
          disabled={busy}
          onClick={() => chooser.current?.click()}
          onDragOver={(event) => event.preventDefault()}
          onDrop={onDrop}
          className="flex flex-col items-center gap-1.5 rounded-lg border-2 border-dashed border-zinc-300 px-4 py-6 text-zinc-500 hover:border-sky-400 hover:text-sky-600 disabled:opacity-60 dark:border-zinc-700"
        >
          <Upload size={18} aria-hidden />
          {busy ? "Uploading…" : "Drop image or click to upload"}
        </button>
        <input
          ref={chooser}
          type="file"
          accept="image/*"
          hidden
          disabled={busy}
          onChange={(event) => {
            void upload(event.target.files?.[0]);
            event.target.value = "";
          }}
        />
        <div className="text-xs font-medium text-zinc-600 dark:text-zinc-400">
          Library{assets.length > 0 ? ` · ${assets.length}` : ""}
        </div>
        {assets.length === 0 ? (
          <p className="text-zinc-500">No images yet. Drop one above to add.</p>
        ) : (
          <div className="grid min-h-0 grid-cols-4 gap-2 overflow-y-auto">
            {assets.map((path) => (
              <button
                key={path}
                type="button"
                title={assetDisplayName(path)}
                onClick={() => onInsert(path)}
                className="aspect-square overflow-hidden rounded-md border border-zinc-200 hover:ring-2 hover:ring-sky-400 dark:border-zinc-800"
              >
                <img src={docAssetAddress(projectRoot, path)} alt={assetDisplayName(path)} loading="lazy" className="h-full w-full object-cover" />
              </button>
            ))}
          </div>
        )}
      </div>
    </EditorDialogFrame>
  );
}
