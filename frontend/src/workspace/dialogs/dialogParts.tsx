import { useId, type ReactNode, type RefObject } from "react";
import { Dialog, DialogHeader } from "../../ui/Dialog";

/** The frame of the link and image library dialogs: the program's dialog near the top, under its head. */
export function EditorDialogFrame({
  title,
  panel,
  onClose,
  children,
}: {
  title: string;
  panel?: RefObject<HTMLDivElement>;
  onClose: () => void;
  children: ReactNode;
}) {
  const titleId = useId();
  return (
    <Dialog onDismiss={onClose} labelledBy={titleId} placement="top" panelRef={panel} className="max-h-[70vh] w-[30rem] max-w-[92vw] overflow-hidden">
      <DialogHeader id={titleId} title={title} onClose={onClose} />
      {children}
    </Dialog>
  );
}
