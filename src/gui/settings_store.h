#pragma once

// Where each system keeps the settings; one file per system.

#include <memory>

class wxConfigBase;

namespace settings
{

// The settings as they are kept, or null when they cannot be read.
// Settings not kept yet are empty.
std::unique_ptr<wxConfigBase> open_store();

// Keeps what was written to `store`; false when that failed.
bool commit_store(wxConfigBase& store);

} // namespace settings
