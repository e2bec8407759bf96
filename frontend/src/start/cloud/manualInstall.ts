/** What the user can run in a terminal when the dialog cannot install the tool. */
export const MANUAL_INSTALL_COMMAND = "npm install -g @verdalune-labs/cli --foreground-scripts";
