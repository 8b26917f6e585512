// What a new main window tells the user about what it found: a config.ini it could not read,
// set aside or write, and pictures it could not load. Each is said once, as the window opens.
#pragma once

#include <wx/string.h>

#include <vector>

#include "config_repair.h"

class PictureButton;

// Empty when the file was read (or made) and stored as it should be.
wxString config_startup_notice(const ConfigStartup& startup);

// Empty when every button shows its picture.
wxString missing_pictures_notice(const std::vector<const PictureButton*>& buttons);
