// The edit element's shadow styles.
export const EDIT_STYLE = `
:host { display: block; position: relative; }
.host { position: relative; width: 100%; height: 100%; min-height: inherit; }
canvas { display: block; width: 100%; height: 100%; touch-action: none; outline: none; user-select: none; -webkit-user-select: none; }
.rubber-band { position: absolute; border: 1px dashed #6e9bd8; background: rgba(110,155,216,0.08); pointer-events: none; }
.inline-edit { position: absolute; box-sizing: border-box; border: 1.5px solid #6e9bd8; background: rgba(255,255,255,0.95);
  padding: 2px 4px; font: 13px system-ui, sans-serif; color: #222; min-width: 20px; min-height: 20px; outline: none; resize: none; overflow: hidden; margin: 0; }
`;

/** Colours of the menu and dialogs outside the shadow root: the panel theme, light by default. */
export const panelVar = (name: string, light: string): string => `var(--fendra-panel-${name}, ${light})`;
