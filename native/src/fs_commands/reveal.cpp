#include "fs_commands/reveal.hpp"

#include "common/paths.hpp"
#include "platform/process.hpp"

namespace vd {
namespace {

constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

// The absolute path of the item itself: the folder part is resolved, a final link is kept.
std::string absolute_item(const std::string& path) {
    if (auto name = file_name(path)) {
        const std::string folder = parent_path(path).value_or("");
        if (auto canonical = canonicalize(folder.empty() ? "." : folder))
            return join_path(*canonical, *name);
    }
    auto canonical = canonicalize(path);
    return canonical ? *canonical : path;
}

// Asks the file manager over the session bus; false when no bus client or file manager answers.
bool ask_file_manager(const std::string& method, const std::string& uri) {
    const std::string member = std::string(kFileManagerName) + "." + method;
    // The URI is percent-escaped, so it holds no quote, backslash or comma to break either form.
    ProcessSpec gdbus{
        "gdbus",
        {"call", "--session", "--timeout", "5", "--dest", kFileManagerName, "--object-path",
         kFileManagerPath, "--method", member, "['" + uri + "']", ""},
        "",
        {}};
    auto outcome = run_process(gdbus);
    if (outcome)
        return outcome->success();
    if (!outcome.error().program_not_found())
        return false;
    ProcessSpec dbus_send{"dbus-send",
                          {"--session", "--print-reply", "--reply-timeout=5000",
                           std::string("--dest=") + kFileManagerName, "--type=method_call",
                           kFileManagerPath, member, "array:string:" + uri, "string:"},
                          "",
                          {}};
    auto sent = run_process(dbus_send);
    return sent && sent->success();
}

}  // namespace

std::string file_uri(std::string_view absolute_path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char ch : absolute_path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

Result<Json> reveal_path(const std::string& path) {
    if (!path_exists(path))
        return fail("path does not exist: " + path);
    const std::string item = absolute_item(path);
    const bool folder = is_directory(item);
    if (ask_file_manager(folder ? "ShowFolders" : "ShowItems", file_uri(item)))
        return Json(nullptr);
    // No file manager on the bus: open the folder (never the item) with the default handler,
    // without waiting; the reaper collects the child. The page puts its own sentence for people
    // before this text, which names the step that failed and the system's cause.
    const std::string containing = folder ? item : parent_path(item).value_or("/");
    auto started = spawn_detached(ProcessSpec{"xdg-open", {containing}, "", {}});
    if (!started)
        return fail("start xdg-open: " + started.error().text());
    return Json(nullptr);
}

}  // namespace vd
