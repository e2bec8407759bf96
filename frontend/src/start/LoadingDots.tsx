// Three pulsing dots in the current text colour; the keyframes live in index.css.
export function LoadingDots() {
  return (
    <span role="status" aria-label="Opening project" className="loading-dots">
      <span />
      <span />
      <span />
    </span>
  );
}
