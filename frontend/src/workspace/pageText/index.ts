// The rules every view and editor shares for reading and writing a page's text.
export { parseFrontMatter, serializeFrontMatter, formatFieldValue, OWNED_FIELDS } from "./frontMatter";
export type { FrontMatterFields, ParsedPage } from "./frontMatter";
export { resolvePageIcon, componentForm, loadPageIcon } from "./pageIcon";
export type { PageIconName } from "./pageIcon";
export { PageIcon } from "./PageIcon";
export { resolveDocLink, normalizeDocPath, docFolderOf } from "./docLinks";
export type { DocLink } from "./docLinks";
export { docFilePath, docsFolderPath, assetAddress, docAssetAddress, assetDisplayName } from "./docPaths";
export { uploadImage, isImageFile, fileBase64 } from "./uploadImage";
export { extractHeadings, extractHeadingsInTurns } from "./headings";
export { displayTitle, headingTexts } from "./headingText";
export type { Heading } from "./headings";
