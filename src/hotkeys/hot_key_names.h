// Hot keys as the user reads them in a message: "Ctrl+Alt+1、2、テンキーの9".
#pragma once

#include <string>
#include <vector>

#include "hot_keys.h"
#include "translatable.h"

// The keys with the modifiers in front, in table order. A digit taken on both the main row and
// the keypad is named once.
std::string hot_keys_text(unsigned modifiers, const std::vector<HotKeyBinding>& keys,
                          const Translator& texts = source_texts());
