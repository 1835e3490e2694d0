#include "gui/settings.h"

#include "gui/settings_store.h"

#include <wx/confbase.h>
#include <wx/log.h>

namespace
{

wxString group_of(const std::string& name)
{
    return "/" + wxString::FromUTF8(name);
}

wxString key_of(const std::string& name, std::size_t index)
{
    return group_of(name) + wxString::Format("/%zu", index + 1);
}

std::unique_ptr<wxConfigBase> open_quietly()
{
    std::unique_ptr<wxConfigBase> store = settings::open_store();
    // Paths may hold a "$" that is not a variable.
    if ( store )
        store->SetExpandEnvVars(false);
    return store;
}

} // namespace

namespace settings
{

std::optional<std::vector<std::string>> read_list(const std::string& name)
{
    // The toolkit logs what it cannot read, as a message box.
    wxLogNull quiet;
    const std::unique_ptr<wxConfigBase> store = open_quietly();
    if ( !store )
        return std::nullopt;
    std::vector<std::string> values;
    wxString value;
    while ( store->Read(key_of(name, values.size()), &value) )
        values.push_back(value.utf8_string());
    return values;
}

bool write_list(const std::string& name, const std::vector<std::string>& values)
{
    wxLogNull quiet;
    const std::unique_ptr<wxConfigBase> store = open_quietly();
    if ( !store )
        return false;
    // A list kept longer before has no entries left past the new one's end.
    store->DeleteGroup(group_of(name));
    bool written = true;
    for ( std::size_t i = 0; i < values.size(); ++i )
        written = store->Write(key_of(name, i), wxString::FromUTF8(values[i])) && written;
    return commit_store(*store) && written;
}

} // namespace settings
