// The settings and the countdown speak UTF-8 std::string; the toolkit speaks wxString.
#pragma once

#include <wx/string.h>

#include <string>

inline wxString from_utf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}
