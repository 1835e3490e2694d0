#pragma once

#include <string>

// The folder where the program keeps what must outlive a run of it, such as
// the unsaved maps kept for recovery: $XDG_STATE_HOME/tonvik, or
// $HOME/.local/state/tonvik when XDG_STATE_HOME is unset or not an absolute
// path; on Windows the folder Tonvik in the user's local application-data
// folder. Throws std::system_error when the system names no such folder.
std::string user_state_folder();

// Makes the folder and those above it that are missing. A folder made on
// POSIX is open to its owner alone, as the state folder's contents are the
// user's own work; on Windows it takes the access rights of the folder it is
// made in. Throws std::system_error when a folder cannot be made.
void make_private_folder(const std::string& folder);
