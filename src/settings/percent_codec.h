// The end message may hold any text a user types, '%' included. Files written by earlier
// versions used an interpolating reader, so "%%" and "%(key)s" must keep reading as they did.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Looks up a key (already lower-cased) in the value's own section.
using KeyLookup = std::function<std::optional<std::string>(const std::string& key)>;

// "%%" -> "%", "%(key)s" -> the key's value; any other '%' stays as written.
std::string decode_percent(std::string_view stored, const KeyLookup& lookup);

// Every '%' doubled, so that decode_percent gives the text back.
std::string encode_percent(std::string_view text);
