/*
 * Builds the text for an HTTP status in download errors: http_status_text writes the number and
 * asks reason_phrase, a fixed table, for the words to put after it.
 */
#include "node_install/http_download.hpp"

namespace vd {
namespace {

// Null means that no phrase is listed, not that the code is invalid, so the caller must test the
// result before using it. The phrases are string literals: the pointer stays valid and nobody
// frees it.
const char* reason_phrase(long code) {
    switch (code) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 407:
            return "Proxy Authentication Required";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 418:
            return "I'm a teapot";
        case 421:
            return "Misdirected Request";
        case 429:
            return "Too Many Requests";
        case 451:
            return "Unavailable For Legal Reasons";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            // Codes such as 203 or 599 end here, and so does 0, libcurl's value when no response
            // arrived.
            return nullptr;
    }
}

}  // namespace

std::string http_status_text(long code) {
    std::string text = std::to_string(code);
    // 404 gives "404 Not Found" and 599 just "599": the space is added together with the phrase,
    // so a bare number carries no trailing blank.
    if (const char* reason = reason_phrase(code)) {
        text.push_back(' ');
        text.append(reason);
    }
    return text;
}

}  // namespace vd
