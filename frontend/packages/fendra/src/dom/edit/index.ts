// The visual editor element and the process-wide record of the editor used last.
export { FendraEdit, defineFendraEdit } from "./FendraEdit";
export { getActiveEditor, setActiveEditor, onActiveEditorChange } from "./activeEditor";
export { ELEMENT_DRAG_TYPE } from "./controller";
