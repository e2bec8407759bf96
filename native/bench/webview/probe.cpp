// The web-view benchmarks' probe: a library loaded with LD_PRELOAD into the program as shipped
// (no --automation) or into bench/bare-webview, so both are measured the same way and the
// program carries no benchmark hook of its own.
//
//   VD_PROBE_OUT=<file>      where it writes its lines (required; without it the probe is idle)
//   VD_PROBE_SCRIPT=<file>   a script injected at document end into every top-level page
//   VD_PROBE_EXE=<name>      act only in the process running that file (for a run under a
//                            tool such as valgrind, whose launcher starts first); without it the
//                            probe acts in the first process and keeps out of its children
//
// Lines, each with the CLOCK_MONOTONIC time in nanoseconds (the clock the harness reads before
// it starts the process):
//   loaded <ns>                    the process has linked its libraries and runs static set-up
//   load <ns> <uri>                the first page load of a web view was asked for
//   request <ns> <us> <path>       an app-scheme request was answered in <us> microseconds
//   call <ns> <text>               each of the first 40 script messages of the pages, as it
//                                  reached the UI process (its text cut at 80 bytes)
//   page <ns> <text>               what the injected script posted to "vdProbe"
//   cpu <ns> <ui> <web> <text>     the same for a post beginning "cpu:", with the processor time
//                                  (ns, all threads) used so far by this process and by its web
//                                  processes: work measured this way varies far less with the
//                                  machine's load than the time a round trip takes
// It works by interposing a few WebKit functions and calling through to the real ones.
#include <dlfcn.h>
#include <webkit2/webkit2.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

FILE* out = nullptr;
// Set up by probe_start, which may run before this file's dynamic initialisers: a plain pointer.
const std::string* injected = nullptr;
int calls_seen = 0;

unsigned long long now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<unsigned long long>(t.tv_sec) * 1000000000ull +
           static_cast<unsigned long long>(t.tv_nsec);
}

__attribute__((format(printf, 1, 2))) void line(const char* format, ...) {
    if (out == nullptr)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
    std::fputc('\n', out);
    std::fflush(out);
}

bool is_probed_process() {
    const char* wanted = std::getenv("VD_PROBE_EXE");
    if (wanted == nullptr || *wanted == '\0')
        return true;
    gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
    gchar* name = exe != nullptr ? g_path_get_basename(exe) : nullptr;
    const bool matches = name != nullptr && std::strcmp(name, wanted) == 0;
    g_free(name);
    g_free(exe);
    return matches;
}

__attribute__((constructor)) void probe_start() {
    const unsigned long long at = now_ns();
    if (!is_probed_process())
        return;
    // The engine's own processes start from this environment: they stay unprobed.
    unsetenv("LD_PRELOAD");
    const char* path = std::getenv("VD_PROBE_OUT");
    if (path == nullptr || *path == '\0')
        return;
    out = std::fopen(path, "a");
    if (const char* script = std::getenv("VD_PROBE_SCRIPT"); script != nullptr && *script) {
        std::ifstream in(script, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        injected = new std::string(text.str());
    }
    line("loaded %llu", at);
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

gboolean on_reply_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply*,
                          gpointer) {
    if (calls_seen < 40) {
        ++calls_seen;
        const unsigned long long at = now_ns();
        gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
        std::string shown = text != nullptr ? text : "";
        g_free(text);
        if (shown.size() > 80)
            shown.resize(80);
        for (char& c : shown)
            if (c == '\n')
                c = ' ';
        line("call %llu %s", at, shown.c_str());
    }
    return FALSE;  // the program's own handler answers
}

// The processor time of every thread of process `pid`, from the scheduler's own accounting.
unsigned long long process_cpu_ns(const std::string& pid) {
    unsigned long long total = 0;
    GDir* tasks = g_dir_open(("/proc/" + pid + "/task").c_str(), 0, nullptr);
    if (tasks == nullptr)
        return 0;
    while (const char* task = g_dir_read_name(tasks)) {
        std::ifstream in("/proc/" + pid + "/task/" + task + "/schedstat");
        unsigned long long runtime = 0;
        if (in >> runtime)
            total += runtime;
    }
    g_dir_close(tasks);
    return total;
}

// The web processes are this process's children named WebKitWebProcess; looked for once, when
// the first sample is taken (the pages are loaded by then).
unsigned long long web_processes_cpu_ns() {
    static std::vector<std::string> found = [] {
        std::vector<std::string> pids;
        const std::string self = std::to_string(getpid());
        GDir* proc = g_dir_open("/proc", 0, nullptr);
        if (proc == nullptr)
            return pids;
        while (const char* entry = g_dir_read_name(proc)) {
            if (entry[0] < '0' || entry[0] > '9')
                continue;
            std::ifstream in(std::string("/proc/") + entry + "/stat");
            std::string stat((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            const size_t close = stat.rfind(')');
            if (close == std::string::npos || stat.find("(WebKitWebProces") == std::string::npos)
                continue;
            std::istringstream fields(stat.substr(close + 2));
            std::string state, parent;
            if (fields >> state >> parent && parent == self)
                pids.emplace_back(entry);
        }
        g_dir_close(proc);
        return pids;
    }();
    unsigned long long total = 0;
    for (const std::string& pid : found)
        total += process_cpu_ns(pid);
    return total;
}

void on_probe_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    const unsigned long long at = now_ns();
    gchar* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    const std::string message = text != nullptr ? text : "";
    g_free(text);
    if (message.rfind("cpu:", 0) == 0)
        line("cpu %llu %llu %llu %s", at, process_cpu_ns(std::to_string(getpid())),
             web_processes_cpu_ns(), message.c_str() + 4);
    else
        line("page %llu %s", at, message.c_str());
}

void prepare_view(WebKitWebView* view, const char* uri) {
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    if (out == nullptr || manager == nullptr || g_object_get_data(G_OBJECT(manager), "vd-probe"))
        return;
    g_object_set_data(G_OBJECT(manager), "vd-probe", GINT_TO_POINTER(1));
    line("load %llu %s", now_ns(), uri);
    webkit_user_content_manager_register_script_message_handler(manager, "vdProbe");
    g_signal_connect(manager, "script-message-received::vdProbe", G_CALLBACK(on_probe_message),
                     nullptr);
    if (injected == nullptr || injected->empty())
        return;
    WebKitUserScript* script =
        webkit_user_script_new(injected->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
}

struct SchemeHandler {
    WebKitURISchemeRequestCallback callback;
    gpointer data;
};

void timed_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* handler = static_cast<SchemeHandler*>(data);
    const unsigned long long start = now_ns();
    const std::string path = webkit_uri_scheme_request_get_path(request) != nullptr
                                 ? webkit_uri_scheme_request_get_path(request)
                                 : "";
    handler->callback(request, handler->data);
    const unsigned long long end = now_ns();
    line("request %llu %llu %s", end, (end - start) / 1000, path.c_str());
}

}  // namespace

extern "C" {

gboolean webkit_user_content_manager_register_script_message_handler_with_reply(
    WebKitUserContentManager* manager, const char* name, const char* world_name) {
    using Fn = gboolean (*)(WebKitUserContentManager*, const char*, const char*);
    static const Fn through =
        real<Fn>("webkit_user_content_manager_register_script_message_handler_with_reply");
    const gboolean registered = through(manager, name, world_name);
    // Connected before the program connects its own handler, so it sees each message first.
    if (out != nullptr && registered) {
        const std::string signal = std::string("script-message-with-reply-received::") + name;
        g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_reply_message), nullptr);
    }
    return registered;
}

void webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
    using Fn = void (*)(WebKitWebView*, const gchar*);
    static const Fn through = real<Fn>("webkit_web_view_load_uri");
    prepare_view(view, uri);
    through(view, uri);
}

void webkit_web_view_load_html(WebKitWebView* view, const gchar* content, const gchar* base_uri) {
    using Fn = void (*)(WebKitWebView*, const gchar*, const gchar*);
    static const Fn through = real<Fn>("webkit_web_view_load_html");
    prepare_view(view, base_uri != nullptr ? base_uri : "about:blank");
    through(view, content, base_uri);
}

void webkit_web_context_register_uri_scheme(WebKitWebContext* context, const gchar* scheme,
                                            WebKitURISchemeRequestCallback callback,
                                            gpointer user_data, GDestroyNotify destroy) {
    using Fn = void (*)(WebKitWebContext*, const gchar*, WebKitURISchemeRequestCallback, gpointer,
                        GDestroyNotify);
    static const Fn through = real<Fn>("webkit_web_context_register_uri_scheme");
    if (out == nullptr)
        return through(context, scheme, callback, user_data, destroy);
    // Lives as long as the process; the program registers each scheme once and never removes it.
    (void)destroy;
    auto* handler = new SchemeHandler{callback, user_data};
    through(context, scheme, timed_scheme_request, handler, nullptr);
}

}  // extern "C"
