export const NOT_A_PROJECT =
  "Not a Verdalune project — folder must be inside a git working tree and contain a `.project/` directory.";
export const openWindowFailed = (error: string) => `Couldn't open project window: ${error}`;
export const openFolderFailed = (error: string) => `Couldn't open the folder: ${error}`;
export const initFailed = (error: string) => `Couldn't initialize docs: ${error}`;
