// The page's banner image and its focal point.
import { ImagePlus, X } from "lucide-react";
import { useRef, useState, type DragEvent, type MouseEvent } from "react";
import { errorText } from "../../shared/errorText";
import { ImageLibraryDialog } from "../dialogs";
import { docAssetAddress, isImageFile, uploadImage } from "../pageText";
import { DEFAULT_BANNER_POSITION, focalPointAt, markerOf } from "./bannerFocus";

interface Props {
  projectRoot: string;
  banner: string | null;
  position: string | null;
  onChange: (banner: string | null, position: string | null) => void;
  onError: (message: string) => void;
}

export function BannerPicker({ projectRoot, banner, position, onChange, onError }: Props) {
  const [libraryOpen, setLibraryOpen] = useState(false);
  const [dragOver, setDragOver] = useState(false);
  const [hover, setHover] = useState(false);
  const preview = useRef<HTMLDivElement>(null);

  const onDrop = async (event: DragEvent) => {
    event.preventDefault();
    setDragOver(false);
    const file = event.dataTransfer.files[0];
    if (!file || !isImageFile(file)) return;
    try {
      const stored = await uploadImage(projectRoot, file);
      if (stored) onChange(stored, position ?? DEFAULT_BANNER_POSITION);
    } catch (error) {
      onError(`Banner upload failed: ${errorText(error)}`);
    }
  };

  if (!banner) {
    return (
      <>
        <button
          type="button"
          onClick={() => setLibraryOpen(true)}
          onDragOver={(e) => {
            e.preventDefault();
            setDragOver(true);
          }}
          onDragLeave={() => setDragOver(false)}
          onDrop={onDrop}
          className={
            "flex h-20 w-full flex-col items-center justify-center gap-1 rounded-lg border border-dashed text-xs text-zinc-500 " +
            (dragOver
              ? "border-sky-500 bg-sky-50 dark:bg-sky-950/40"
              : "border-zinc-300 hover:bg-zinc-50 dark:border-zinc-700 dark:hover:bg-zinc-800/60")
          }
        >
          <ImagePlus size={16} aria-hidden />
          Click to pick or drop image
        </button>
        {libraryOpen && (
          <ImageLibraryDialog
            projectRoot={projectRoot}
            onInsert={(path) => {
              onChange(path, position ?? DEFAULT_BANNER_POSITION);
              setLibraryOpen(false);
            }}
            onClose={() => setLibraryOpen(false)}
            onError={onError}
          />
        )}
      </>
    );
  }

  const setFocus = (event: MouseEvent) => {
    const box = preview.current?.getBoundingClientRect();
    if (box) onChange(banner, focalPointAt(event.clientX, event.clientY, box));
  };
  const marker = markerOf(position);

  return (
    <div
      ref={preview}
      title="Click to set focal point"
      onClick={setFocus}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => setHover(false)}
      className="relative h-32 w-full cursor-crosshair overflow-hidden rounded-lg border border-zinc-200 dark:border-zinc-700"
    >
      <img
        src={docAssetAddress(projectRoot, banner)}
        alt=""
        draggable={false}
        className="h-full w-full object-cover"
        style={{ objectPosition: position ?? DEFAULT_BANNER_POSITION }}
      />
      {hover && (
        <span
          aria-hidden
          className="pointer-events-none absolute h-3 w-3 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-white bg-sky-500 shadow"
          style={marker}
        />
      )}
      <button
        type="button"
        aria-label="Remove banner"
        title="Remove banner"
        onClick={(e) => {
          e.stopPropagation();
          onChange(null, null);
        }}
        className="absolute top-1.5 right-1.5 rounded bg-black/50 p-1 text-white hover:bg-black/70"
      >
        <X size={12} aria-hidden />
      </button>
      {position && (
        <span className="absolute bottom-1 left-1.5 rounded bg-black/50 px-1 font-mono text-[10px] text-white">{position}</span>
      )}
    </div>
  );
}
