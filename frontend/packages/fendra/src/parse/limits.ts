// Bounds on the work one parse may do. The layout engine crashes at about 420 nested levels, and
// components calling each other can multiply into millions of items.

export const MAX_NESTING_DEPTH = 64;
export const MAX_EXPANDED_ITEMS = 20_000;

export const TOO_DEEP_MESSAGE = `Sketch nesting is deeper than ${MAX_NESTING_DEPTH} levels`;
export const TOO_MANY_ITEMS_MESSAGE = `Component expansion produces more than ${MAX_EXPANDED_ITEMS} items`;
