import { configure } from "@testing-library/dom";

// Test files run side by side, so a page rendered in jsdom can take seconds on a busy machine;
// waiting for what it shows ends on a hang, not on the machine's speed.
configure({ asyncUtilTimeout: 10_000 });
