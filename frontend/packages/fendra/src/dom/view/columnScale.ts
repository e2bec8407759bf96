// A sketch wider than the column it stands in is drawn smaller, never cut.

/**
 * The scale that fits a drawing `width` wide into a column `column` wide: 1 when it fits, or when
 * the column has no width yet (not laid out, or hidden).
 */
export function columnScale(width: number, column: number): number {
  if (!(column > 0) || !(width > 0)) return 1;
  return Math.min(1, column / width);
}
