// A stand-in for the desktop's session manager on a private session bus, for the end-to-end
// suite: it owns org.gnome.SessionManager, answers Inhibit with a fresh cookie and Uninhibit
// with nothing, and prints each call on a line of its own ("Inhibit <arguments> -> <cookie>",
// "Uninhibit <arguments>"), after "owned" once the name is its.
#include <gio/gio.h>

#include <cstdio>

namespace {

constexpr char kInterface[] = R"(<node>
  <interface name="org.gnome.SessionManager">
    <method name="Inhibit">
      <arg type="s" name="app_id" direction="in"/>
      <arg type="u" name="toplevel_xid" direction="in"/>
      <arg type="s" name="reason" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="u" name="cookie" direction="out"/>
    </method>
    <method name="Uninhibit">
      <arg type="u" name="cookie" direction="in"/>
    </method>
    <method name="IsInhibited">
      <arg type="u" name="flags" direction="in"/>
      <arg type="b" name="inhibited" direction="out"/>
    </method>
  </interface>
</node>)";

guint next_cookie = 1;

void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    gchar* printed = g_variant_print(parameters, FALSE);
    if (g_str_equal(method, "Inhibit")) {
        std::printf("Inhibit %s -> %u\n", printed, next_cookie);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", next_cookie++));
    } else if (g_str_equal(method, "IsInhibited")) {
        std::printf("IsInhibited %s\n", printed);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else {
        std::printf("%s %s\n", method, printed);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
    std::fflush(stdout);
    g_free(printed);
}

const GDBusInterfaceVTable kCalls = {on_call, nullptr, nullptr, {}};

void on_bus(GDBusConnection* bus, const gchar*, gpointer) {
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    g_dbus_connection_register_object(bus, "/org/gnome/SessionManager", node->interfaces[0],
                                      &kCalls, nullptr, nullptr, nullptr);
    g_dbus_node_info_unref(node);
}

void on_owned(GDBusConnection*, const gchar*, gpointer) {
    std::printf("owned\n");
    std::fflush(stdout);
}

void on_lost(GDBusConnection*, const gchar*, gpointer loop) {
    std::fprintf(stderr, "fake session manager: the name is not ours\n");
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main() {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_bus_own_name(G_BUS_TYPE_SESSION, "org.gnome.SessionManager", G_BUS_NAME_OWNER_FLAGS_NONE,
                   on_bus, on_owned, on_lost, loop, nullptr);
    g_main_loop_run(loop);
    return 1;
}
