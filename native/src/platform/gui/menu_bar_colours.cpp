#include "platform/gui/menu_bar_colours.hpp"

#include <string>

#include "platform/gui/gtk_handles.hpp"

namespace vd {
namespace {

// The page's own greys (its window colours "#fafafa" and "#09090b"). Every text here is at
// least 4.5:1 against the background it is drawn on, a disabled item's too.
struct MenuPalette {
    const char* name;
    const char* bar;         // the menu bar, the page's window colour
    const char* menu;        // an open menu
    const char* text;        // 16.9:1 on `bar` (light), 15.6:1 (dark)
    const char* disabled;    // 4.6:1 on `bar` (light), 7.6:1 (dark)
    const char* hover;       // an item under the pointer or the keyboard
    const char* hover_text;  // 15.7:1 on `hover` (light), 14:1 (dark)
    const char* line;        // the bar's bottom edge and the menu's border
};

constexpr MenuPalette kLight{"vd-light", "#fafafa", "#ffffff", "#18181b",
                             "#71717a",  "#e4e4e7", "#09090b", "#e4e4e7"};
constexpr MenuPalette kDark{"vd-dark", "#09090b", "#18181b", "#e4e4e7",
                            "#a1a1aa", "#3f3f46", "#fafafa", "#27272a"};

// Colours are set on the labels themselves as well: a theme may colour them directly, and a
// provider above the theme wins only on the nodes it names.
std::string palette_css(const MenuPalette& p) {
    const std::string bar = std::string("window.") + p.name + " menubar";
    const std::string menu = std::string("menu.") + p.name;
    std::string css;
    css += bar + " { background-color: " + p.bar + "; background-image: none; color: " + p.text +
           "; box-shadow: inset 0 -1px " + p.line + "; border-color: " + p.line + "; }\n";
    css += bar + " > menuitem, " + bar + " > menuitem label { color: " + p.text + "; }\n";
    css += bar + " > menuitem:hover { background-color: " + p.hover + "; box-shadow: none; }\n";
    css += bar + " > menuitem:hover label { color: " + p.hover_text + "; }\n";
    css += bar + " > menuitem:disabled label { color: " + p.disabled + "; }\n";
    css += menu + " { background-color: " + p.menu + "; background-image: none; color: " + p.text +
           "; border-color: " + p.line + "; }\n";
    css += menu + " menuitem, " + menu + " menuitem label, " + menu +
           " menuitem arrow { color: " + p.text + "; }\n";
    css += menu + " menuitem:hover { background-color: " + p.hover + "; }\n";
    css += menu + " menuitem:hover label, " + menu +
           " menuitem:hover arrow { color: " + p.hover_text + "; }\n";
    css += menu + " menuitem:disabled label, " + menu +
           " menuitem:disabled arrow { color: " + p.disabled + "; }\n";
    css += menu + " separator { background-color: " + p.line + "; color: " + p.line + "; }\n";
    return css;
}

constexpr const char* kThemeKey = "vd-menu-theme";

// The window an open menu belongs to: through the item that opened it, and the menus above it.
GtkWidget* owning_window(GtkMenu* menu) {
    GtkWidget* attached = gtk_menu_get_attach_widget(menu);
    while (attached != nullptr) {
        GtkWidget* parent_menu = gtk_widget_get_ancestor(attached, GTK_TYPE_MENU);
        if (parent_menu == nullptr)
            return gtk_widget_get_toplevel(attached);
        attached = gtk_menu_get_attach_widget(GTK_MENU(parent_menu));
    }
    return nullptr;
}

void mark(GtkWidget* widget, const MenuPalette* palette) {
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    for (const MenuPalette* p : {&kLight, &kDark}) {
        if (p == palette)
            gtk_style_context_add_class(style, p->name);
        else
            gtk_style_context_remove_class(style, p->name);
    }
}

// A menu takes its window's colours as it opens: the toolkit makes the menus of the menu bar
// (and rebuilds them, Open Recent with every change of the recents) by itself.
gboolean on_widget_shown(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* shown = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (shown == nullptr || !GTK_IS_MENU(shown))
        return TRUE;
    GtkWidget* window = owning_window(GTK_MENU(shown));
    const auto* palette =
        window != nullptr
            ? static_cast<const MenuPalette*>(g_object_get_data(G_OBJECT(window), kThemeKey))
            : nullptr;
    if (palette != nullptr)
        mark(GTK_WIDGET(shown), palette);
    return TRUE;  // stay for the next one
}

void install_once() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    const std::string css = palette_css(kLight) + palette_css(kDark);
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(provider.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, on_widget_shown,
                               nullptr, nullptr);
}

}  // namespace

void set_menu_bar_dark(GtkWindow* window, bool dark) {
    install_once();
    const MenuPalette* palette = dark ? &kDark : &kLight;
    g_object_set_data(G_OBJECT(window), kThemeKey, const_cast<MenuPalette*>(palette));
    mark(GTK_WIDGET(window), palette);
}

}  // namespace vd
