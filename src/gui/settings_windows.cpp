#include "gui/settings_store.h"

// wxConfig is the registry on Windows.
#include <wx/config.h>

namespace settings
{

std::unique_ptr<wxConfigBase> open_store()
{
    // The key is named in full, under HKEY_CURRENT_USER\Software, rather than
    // made of vendor and application names; no machine-wide settings are read.
    return std::make_unique<wxRegConfig>("Tonvik", wxEmptyString, "Tonvik", wxEmptyString,
                                         wxCONFIG_USE_LOCAL_FILE);
}

bool commit_store(wxConfigBase& store)
{
    // The registry takes each value as it is written.
    return store.Flush();
}

} // namespace settings
