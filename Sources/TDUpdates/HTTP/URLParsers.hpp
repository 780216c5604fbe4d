#pragma once
// The two readers behind URL::parse: libcurl's URL parser for every address, and a direct reader
// of the plain web addresses that fill version lists, which gives the same URL without libcurl.

#include "TDUpdates/HTTP/URL.hpp"

#include <optional>
#include <string_view>

namespace td::urlparsing {

inline bool isASCIILetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool isASCIIAlphanumeric(char c) {
    return isASCIILetter(c) || (c >= '0' && c <= '9');
}
inline char asciiLowercased(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// An "http" or "https" address in its plain form, read directly: a host name of ASCII letters,
/// digits, "-" and "." starting with a letter, an optional port from 1 to 65535 without leading
/// zeros, then a path, query and fragment of characters that need no escaping, without "." or ".."
/// segments and with a non-empty query and fragment when they are there. No user information, no
/// escape in the host, at most 4096 bytes. None for every other text, which may still be an
/// address: throughCurl decides those. What it returns equals what throughCurl returns.
std::optional<URL> plainWebAddress(std::string_view text);

/// Any absolute address, read by libcurl's URL parser; the host that libcurl would contact.
std::optional<URL> throughCurl(std::string_view text);

} // namespace td::urlparsing
