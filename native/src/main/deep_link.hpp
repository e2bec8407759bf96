#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/window_actions.hpp"

namespace vd {

// The link schemes the program answers to ("verdalune").
const std::vector<std::string>& deep_link_schemes();

// The deep-link rule for an argument list (program path first): exactly one argument after the
// program path, and it parses as an absolute URL of one of `schemes`. Answers the link's
// normalised serialisation.
std::optional<std::string> deep_link_from_arguments(
    const std::vector<std::string>& arguments,
    const std::vector<std::string>& schemes = deep_link_schemes());

// The deep-link facility's memory: the last link it accepted, which pages may ask for.
class DeepLinkFacility {
  public:
    // Applies the deep-link rule to an argument list; an accepted link becomes the current link
    // and its "deep-link://new-url" payload is answered.
    std::optional<std::string> accept_arguments(const std::vector<std::string>& arguments);
    // The current link, none before any was accepted.
    const std::optional<std::string>& current() const { return current_; }

  private:
    std::optional<std::string> current_;
};

// The payload of "deep-link://new-url" for one link: the JSON text of a one-element array.
std::string deep_link_payload(const std::string& link);

// Form decoding of one query value: '+' is a space, "%XX" (either case) is one byte, any other
// '%' stays; the bytes are then read as UTF-8 with U+FFFD for each invalid sequence.
std::string decode_query_value(std::string_view raw);

// What one link asks for.
struct DeepLinkAction {
    enum class Kind {
        OpenProject,  // open or focus the project window of `text`
        OpenPicker,   // open or focus the picker
        OpenRepo,     // open or focus the picker, then tell it about the repository `text`
    };
    Kind kind;
    std::string text;

    bool operator==(const DeepLinkAction&) const = default;
};

// The decisions for a "deep-link://new-url" payload, in the order of its links. A payload that is
// not a JSON array of URL texts asks for nothing at all; a link without "://" asks for nothing.
std::vector<DeepLinkAction> plan_deep_link_urls(std::string_view payload);

// Carries out the decisions; every failure ends silently. "deep-link:open-repo" is raised only
// when a window labelled "picker" exists after opening it.
void on_deep_link_urls(WindowActions& app, std::string_view payload);

}  // namespace vd
