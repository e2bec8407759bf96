#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

// A view is handed its app page's HTML with the page, instead of requesting it through the app
// scheme: the engine's own request for the document is a trip from the web process to this one
// and back before the page can ask for its scripts (15-20 ms of every window's start). The page
// then carries its content security policy itself, in a meta element.

// The path an address of the embedded app origin names ("/" when it names none), without its
// query and fragment; none for any other address.
std::optional<std::string> app_page_path(std::string_view url);

// The policy as a meta element may carry it: the directives a meta element cannot carry
// (frame-ancestors, report-uri, sandbox) left out. No page of another origin is ever shown in
// the program's views, so no frame of one can hold an app page.
std::string policy_for_meta(std::string_view policy);

// `html` with the policy's meta element first in its head, before any script; none when the
// text has no head element to put it in.
std::optional<std::string> with_policy_meta(std::string_view html, std::string_view policy);

}  // namespace vd
