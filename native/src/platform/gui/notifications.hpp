#pragma once

#include <functional>
#include <string>

#include "common/result.hpp"
#include "platform/gui/gtk_handles.hpp"

#include <gio/gio.h>

namespace vd {

// Desktop notifications through the freedesktop notification service on the session bus.
// Without a session bus there is nobody to show them: permission is denied and notify() does
// nothing.
class DesktopNotifier {
  public:
    DesktopNotifier(std::string app_name);
    bool available() const { return static_cast<bool>(bus_); }
    void notify(const std::string& title, const std::string& body,
                std::function<void(Status)> done);

  private:
    std::string app_name_;
    GObjectPtr<GDBusConnection> bus_;
};

}  // namespace vd
