#pragma once

#include <optional>
#include <string>
#include <vector>

// The user's settings, kept where the system keeps a program's settings: on
// Linux the file tonvik.conf in $XDG_CONFIG_HOME/tonvik (~/.config/tonvik
// when XDG_CONFIG_HOME is unset or not absolute), on Windows the registry
// under HKEY_CURRENT_USER\Software\Tonvik. Maps never depend on them, so
// settings that cannot be read or written are only missed: no call throws or
// shows a message. Values are UTF-8.
namespace settings
{

// The list kept under `name`, in order; missing settings and a missing list
// are an empty list. Nullopt when the settings are there but cannot be read.
std::optional<std::vector<std::string>> read_list(const std::string& name);

// Keeps `values` as the list `name`, leaving the other settings as they
// are; false when they could not be written.
bool write_list(const std::string& name, const std::vector<std::string>& values);

} // namespace settings
