/** The release notes of an offered update. */
export function ReleaseNotes({ notes }: { notes: string }) {
  if (notes.trim() === "") return <p className="text-zinc-500 italic">No release notes provided.</p>;
  return <div className="text-sm whitespace-pre-wrap">{notes}</div>;
}
