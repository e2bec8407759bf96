#pragma once

#include <string>
#include <string_view>

namespace vd {

// `uri` without the header fields a mail client would take as files to attach ("attach" and
// "attachment", in any case and however they are escaped) when it is a mailto: address; any
// other address comes back unchanged, and so does every other part of a mailto: address. Some
// mail clients attach the local file such a field names, so a link in a page could send it.
std::string without_mail_attachments(std::string_view uri);

}  // namespace vd
