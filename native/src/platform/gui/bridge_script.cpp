/*
 * Builds the script that gives a page its window.__bridge object: a JavaScript template whose
 * placeholder names are replaced by values on each call. A page's request goes out through `post`
 * as JSON with kind, name and args, and its promise settles from the answer: ok true resolves with
 * the value, ok false rejects with the error text. Events arrive through `receive`, which hands
 * close and reload to the onCloseRequested handlers and others to the listeners of that name. The
 * script does nothing in a subframe, where the bridge exists already, or without the message
 * handler.
 */
#include "platform/gui/bridge_script.hpp"

#include "common/json.hpp"
#include "common/web_rules.hpp"

namespace vd {
namespace {

// Everything travels as JSON text in both directions; the native side answers with data
// ({ok, value} or {ok: false, error}), never with script to run.
constexpr std::string_view kScript = R"JS((() => {
  "use strict";
  if (window !== window.top || window.__bridge) return;
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers && handlers[HANDLER];
  if (!port) return;

  // A failed command rejects through the executor's reject, not by a throw inside the reply's
  // reaction: timed in this engine's page, the throw made each failed round trip tens of
  // microseconds longer.
  // An answer is JSON text, or a long string value as the only item of an array.
  const post = (message) => new Promise((resolve, reject) => {
    port.postMessage(JSON.stringify(message)).then((text) => {
      if (typeof text !== "string") {
        if (Array.isArray(text) && typeof text[0] === "string") resolve(text[0]);
        else reject("The native bridge failed.");
        return;
      }
      let answer = null;
      try { answer = JSON.parse(text); } catch { answer = null; }
      if (answer && answer.ok === true) resolve(answer.value === undefined ? null : answer.value);
      else reject(answer && typeof answer.error === "string" ? answer.error : "The native bridge failed.");
    }, reject);
  });
  const facility = (name, args) => post({ kind: "facility", name, args: args ?? {} });

  const listeners = new Map();
  const addListenerNow = (event, handler) => {
    const entry = { handler };
    let set = listeners.get(event);
    if (!set) listeners.set(event, (set = new Set()));
    set.add(entry);
    return () => {
      const current = listeners.get(event);
      if (current) current.delete(entry);
    };
  };
  const addListener = (event, handler) => {
    if (typeof handler !== "function") return Promise.reject("listen needs a handler function");
    return Promise.resolve(addListenerNow(event, handler));
  };

  // Progress of an update's download reaches only the window that asked for it.
  const downloadAndInstall = (onEvent) => {
    const off = typeof onEvent === "function"
      ? addListenerNow(UPDATE_PROGRESS_EVENT, (message) => onEvent(message.payload))
      : () => {};
    return facility("updater.downloadAndInstall").then(
      () => { off(); },
      (error) => { off(); throw error; });
  };

  const closeHandlers = new Set();
  const reportCloseHandlers = () =>
    facility("window.setCloseHandlerCount", { count: closeHandlers.size }).catch(() => {});

  // The window is about to close, or to load its page again ("reload"): either way the page
  // goes, so the same handlers may put it off.
  const runLeaveRequest = async (reason) => {
    let prevented = false;
    const event = { reason, preventDefault() { prevented = true; } };
    for (const handler of Array.from(closeHandlers)) {
      try { await handler(event); } catch (error) { console.error(error); }
    }
    if (!prevented) await facility(reason === "reload" ? "window.reload" : "window.destroy").catch(() => {});
  };

  const receive = (text) => {
    let message;
    try { message = JSON.parse(text); } catch { return; }
    if (!message || typeof message.event !== "string") return;
    if (message.event === CLOSE_EVENT) { runLeaveRequest("close"); return; }
    if (message.event === RELOAD_EVENT) { runLeaveRequest("reload"); return; }
    const set = listeners.get(message.event);
    if (!set) return;
    for (const entry of Array.from(set)) {
      try { entry.handler({ event: message.event, payload: message.payload ?? null }); }
      catch (error) { console.error(error); }
    }
  };
  Object.defineProperty(window, RECEIVER, { value: receive, enumerable: false, writable: false, configurable: false });

  const bridge = {
    invoke: (command, args) => post({ kind: "invoke", name: String(command), args: args ?? {} }),
    listen: (event, handler) => addListener(String(event), handler),
    emit: (event, payload) =>
      post({ kind: "emit", name: String(event), payload: payload === undefined ? null : payload }).then(() => undefined),
    convertFileSrc: (path) => ASSET_PREFIX + encodeURIComponent(String(path)),
    window: Object.freeze({
      label: LABEL,
      setTitle: (title) => facility("window.setTitle", { title: String(title) }).then(() => undefined),
      setBackgroundColor: (color) => facility("window.setBackgroundColor", { color: String(color) }).then(() => undefined),
      setTheme: (theme) => facility("window.setTheme", { theme: theme ?? null }).then(() => undefined),
      close: () => facility("window.close").then(() => undefined),
      destroy: () => facility("window.destroy").then(() => undefined),
      reload: () => facility("window.reload").then(() => undefined),
      startDragging: () => facility("window.startDragging").then(() => undefined),
      reportCloseCancelled: () => facility("window.closeCancelled").then(() => undefined),
      setUnsavedDrafts: (count) => facility("window.setUnsavedDrafts", { count: Math.max(0, Math.floor(Number(count) || 0)) }).then(() => undefined),
      onCloseRequested: (handler) => {
        if (typeof handler !== "function") return Promise.reject("onCloseRequested needs a handler function");
        closeHandlers.add(handler);
        reportCloseHandlers();
        return Promise.resolve(() => {
          if (closeHandlers.delete(handler)) reportCloseHandlers();
        });
      },
    }),
    clipboard: Object.freeze({
      writeText: (text) => facility("clipboard.writeText", { text: String(text) }).then(() => undefined),
    }),
    drafts: Object.freeze({
      keep: (root, drafts) => facility("drafts.keep", { root: String(root), drafts }).then(() => undefined),
      takeKept: (root) => facility("drafts.takeKept", { root: String(root) }),
    }),
    dialog: Object.freeze({
      openFolder: (options) => facility("dialog.openFolder", options ?? {}),
    }),
    notification: Object.freeze({
      isPermissionGranted: () => facility("notification.isPermissionGranted"),
      requestPermission: () => facility("notification.requestPermission"),
      notify: (options) => facility("notification.notify", options ?? {}).then(() => undefined),
    }),
    opener: Object.freeze({
      openUrl: (url) => facility("opener.openUrl", { url: String(url) }).then(() => undefined),
    }),
    process: Object.freeze({
      restart: () => facility("process.restart").then(() => undefined),
      exit: (code) => facility("process.exit", { code: code ?? 0 }).then(() => undefined),
    }),
    updater: Object.freeze({ check: () => facility("updater.check"), downloadAndInstall }),
    deepLink: Object.freeze({ getCurrent: () => facility("deepLink.getCurrent") }),
    app: Object.freeze({
      getVersion: () => facility("app.getVersion"),
      getName: () => facility("app.getName"),
      links: Object.freeze(APP_LINKS),
    }),
  };
  Object.defineProperty(window, "__bridge", { value: Object.freeze(bridge), enumerable: false, writable: false, configurable: false });

  if (AUTOMATION) {
    const automation = (name, args) => post({ kind: "automation", name, args: args ?? {} });
    Object.defineProperty(window, "__bridgeAutomation", {
      value: Object.freeze({
        presetFolderDialog: (answer) => automation("presetFolderDialog", { answer: answer ?? null }),
        recorded: () => automation("recorded"),
        isVisible: () => automation("isVisible"),
        menuItems: () => automation("menuItems"),
        activateMenuItem: (id) => automation("activateMenuItem", { id }),
      }),
      enumerable: false, writable: false, configurable: false,
    });
  }
})();
)JS";

// Replaces each occurrence of `name` in place, from left to right. Matching is plain,
// case-sensitive text without word boundaries, so a placeholder must not be part of another name
// in the template. `name` must not be empty: an empty one is found at every position and the loop
// never ends.
void replace_all(std::string& text, std::string_view name, const std::string& value) {
    for (size_t pos = text.find(name); pos != std::string::npos; pos = text.find(name, pos)) {
        text.replace(pos, name.size(), value);
        // Steps over the value just put in, so a value that contains `name` is not replaced again
        // without end. In `label: LABEL,` with the value `"main"` the match is at 7 and the search
        // goes on at 13, the comma.
        pos += value.size();
    }
}

}  // namespace

// Runs one pass per placeholder. Each pass searches the whole script, values from earlier passes
// included, so the order of the calls matters. A placeholder added to the template needs its own
// pass here; left in place it is an undefined identifier, and the page gets a ReferenceError when
// that line runs.
std::string bridge_user_script(std::string_view label, bool automation, const Json& app_links) {
    // A fresh copy for each call: the template is constant and keeps its placeholders for the next
    // one.
    std::string script(kScript);
    // Constants go in as JSON literals: data, whatever the label holds.
    replace_all(script, "CLOSE_EVENT", to_json_text(Json(std::string(close_requested_event))));
    // `receive` checks for the close and reload names before it looks up listeners, so a page's
    // own `listen` on them is never called. The close handlers are then awaited one after another,
    // and native code is asked to destroy or reload only if none called preventDefault; a throw
    // alone is logged and does not hold the window back.
    replace_all(script, "RELOAD_EVENT", to_json_text(Json(std::string(reload_requested_event))));
    // Becomes the key in `handlers["vdBridge"]`. Native code must register its handler under the
    // same name, or the script returns early and the page has no window.__bridge.
    replace_all(script, "HANDLER", to_json_text(Json(std::string(bridge_handler_name))));
    // Becomes the quoted property name of `receive`. The property is neither writable nor
    // configurable, so page code cannot replace it; text that does not parse as JSON is dropped.
    replace_all(script, "RECEIVER", to_json_text(Json(std::string(bridge_receiver_name))));
    // convertFileSrc appends the path as one encoded component, slashes included: `/srv/a b`
    // becomes the prefix followed by `%2Fsrv%2Fa%20b`.
    replace_all(script, "ASSET_PREFIX", to_json_text(Json(std::string(asset_url_prefix))));
    // Unlike close and reload, this event goes through the ordinary listener table.
    // downloadAndInstall listens before it sends its request, so early progress is not missed, and
    // stops listening whether the request succeeds or fails.
    replace_all(script, "UPDATE_PROGRESS_EVENT",
                to_json_text(Json(std::string(update_progress_event))));
    replace_all(script, "LABEL", to_json_text(Json(std::string(label))));
    // Put in as a bare word, not a quoted string: `if ("false")` counts as true in JavaScript and
    // would define the automation object.
    replace_all(script, "AUTOMATION", automation ? "true" : "false");
    // Last, so no placeholder name inside an address is replaced.
    replace_all(script, "APP_LINKS",
                to_json_text(app_links.is_object() ? app_links : Json::object()));
    return script;
}

}  // namespace vd
