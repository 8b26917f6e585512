// The windows' texts in the language chosen at start. The sources hold the Japanese texts (UTF-8,
// the catalogue's source language); tr gives each in the user's language, from the program's
// catalogue through the toolkit's translations.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

#include "interface_language.h"
#include "translatable.h"

// The catalogue's name: share/locale/LANG/LC_MESSAGES/wbtimer.mo.
inline constexpr const char* kTextDomain = "wbtimer";

// Speaks language from now on: loads its catalogue from the first of the catalogue folders that
// has it (see catalogue_folders). Japanese needs none. Without a catalogue the texts stay Japanese.
void use_language(Language language);

// The toolkit's own texts (its message boxes' buttons, the file dialog) in the desktop's language:
// the toolkit is kept from setting the locale itself, so its catalogue is read only once the
// locale's messages are the desktop's. Only that part is taken: numbers are written as ever.
void follow_the_desktops_messages();

// The language the windows speak: English only where its catalogue was found.
Language language_in_use();

// Where catalogues are looked for, in order: share/locale two folders above the executable's
// folder (lib/wbtimer/wbtimer in an installed tree; src/app/wbtimer and tests/gui/test_gui in the
// build tree, which keeps its compiled catalogues in build/share/locale), then the folder of the
// prefix the program was configured for.
std::vector<std::string> catalogue_folders(const std::string& executable);

// A source text in the user's language.
wxString tr(const char* source);
// For a source text that means different things in different places (終了: the end of a run,
// or quitting the program): its meaning here, which the catalogue keeps apart.
wxString tr_in(const char* context, const char* source);
// For a text that shows the number n: the form that suits n.
wxString tr_plural(const char* one, const char* other, unsigned long n);

// The same, for the layers without a toolkit: what they return is translated through this.
const Translator& interface_texts();

// The end message as the windows and the notification show it: the fresh file's default in the
// user's language, any other as the user typed it. And back, for storing what the field holds.
wxString shown_end_message(const std::string& stored);
std::string stored_end_message(const wxString& shown);
