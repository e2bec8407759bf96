// Runs a script in the web view's own script engine, outside any web view: the engine's compilers
// and regular-expression engine are the ones the page and its workers get, with no page, frame or
// other thread in the way. The script defines `globalThis.run(text, rounds)`; what it answers is
// printed. With JSC_useSamplingProfiler=1 and JSC_samplingProfilerPath=DIR in the environment the
// engine writes its sampling profile to DIR when the program ends.
//   script-engine-run SCRIPT TEXT_FILE [ROUNDS]
#include <jsc/jsc.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool failed(JSCContext* context, const char* doing) {
    JSCException* exception = jsc_context_get_exception(context);
    if (!exception)
        return false;
    char* report = jsc_exception_report(exception);
    std::fprintf(stderr, "script-engine-run: %s: %s\n", doing, report);
    g_free(report);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: script-engine-run SCRIPT TEXT_FILE [ROUNDS]\n");
        return 2;
    }
    gchar* script = nullptr;
    gchar* text = nullptr;
    GError* error = nullptr;
    if (!g_file_get_contents(argv[1], &script, nullptr, &error) ||
        !g_file_get_contents(argv[2], &text, nullptr, &error)) {
        std::fprintf(stderr, "script-engine-run: %s\n", error->message);
        return 1;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 10;

    JSCContext* context = jsc_context_new();
    g_object_unref(jsc_context_evaluate_with_source_uri(context, script, -1, argv[1], 1));
    int status = 1;
    if (!failed(context, "loading the script")) {
        JSCValue* run = jsc_context_get_value(context, "run");
        JSCValue* answer =
            jsc_value_function_call(run, G_TYPE_STRING, text, G_TYPE_INT, rounds, G_TYPE_NONE);
        if (!failed(context, "running it")) {
            char* printed = jsc_value_to_string(answer);
            std::printf("%s\n", printed);
            g_free(printed);
            status = 0;
        }
        g_object_unref(answer);
        g_object_unref(run);
    }
    // The engine goes with its last context, and writes a sampling profile if one was asked for.
    g_object_unref(context);
    g_free(script);
    g_free(text);
    return status;
}
