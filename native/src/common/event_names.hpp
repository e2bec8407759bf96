#pragma once

namespace vd::event_name {

// Every application event the native side raises, named once; the pages' list of events is
// checked against kAll.
inline constexpr const char* kDocsChanged = "docs:changed";
inline constexpr const char* kRecentsChanged = "recents-changed";
inline constexpr const char* kProjectWindowReady = "project-window:ready";
inline constexpr const char* kCliInstallLine = "cli-install:line";
inline constexpr const char* kCliInstalled = "cli-installed";
inline constexpr const char* kNodeInstallProgress = "node-install:progress";
inline constexpr const char* kNodeInstallLine = "node-install:line";
inline constexpr const char* kNodeInstalled = "node-installed";
inline constexpr const char* kDeepLinkOpenRepo = "deep-link:open-repo";
inline constexpr const char* kMenuRecentClear = "menu:recent-clear";
// A window operation that the menu runs itself (New Window, an Open Recent entry) failed; the
// page of the focused window shows {id, error}.
inline constexpr const char* kMenuFailed = "menu:failed";
// The program is ending by a signal: the window's page hands its unsaved drafts over to be kept
// ("drafts.keep"). Sent to the windows holding drafts only.
inline constexpr const char* kKeepDrafts = "drafts:keep";

inline constexpr const char* kAll[] = {
    kDocsChanged,      kRecentsChanged,      kProjectWindowReady, kCliInstallLine,
    kCliInstalled,     kNodeInstallProgress, kNodeInstallLine,    kNodeInstalled,
    kDeepLinkOpenRepo, kMenuRecentClear,     kMenuFailed,         kKeepDrafts,
};

}  // namespace vd::event_name
