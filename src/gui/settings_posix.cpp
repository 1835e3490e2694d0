#include "gui/settings_store.h"

#include "platform/safe_file.h"
#include "platform/state_folder.h"
#include "platform/xdg_base.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace
{

// $XDG_CONFIG_HOME/tonvik, or ~/.config/tonvik; empty when neither variable
// names a folder.
std::string settings_folder()
{
    const std::string config = xdg_base_folder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? config : config + "/tonvik";
}

const char* const FILE_NAME = "tonvik.conf";

} // namespace

namespace settings
{

// The toolkit's own file handling would leave a temporary file behind in a
// folder it cannot finish writing in, and makes no missing folder: the file
// is read and written here, and the toolkit only reads and writes its text.
std::unique_ptr<wxConfigBase> open_store()
{
    const std::string folder = settings_folder();
    if ( folder.empty() )
        return nullptr;
    const std::filesystem::path path = folder + "/" + FILE_NAME;

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    std::string text;
    if ( status.type() != std::filesystem::file_type::not_found )
    {
        if ( error || status.type() != std::filesystem::file_type::regular )
            return nullptr;
        std::ifstream file(path, std::ios::binary);
        if ( !file.is_open() )
            return nullptr;
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if ( file.bad() )
            return nullptr;
    }
    wxMemoryInputStream stream(text.data(), text.size());
    return std::make_unique<wxFileConfig>(stream, wxConvUTF8);
}

bool commit_store(wxConfigBase& store)
{
    const std::string folder = settings_folder();
    wxMemoryOutputStream stream;
    // The store is the one open_store() made.
    if ( folder.empty() || !static_cast<wxFileConfig&>(store).Save(stream, wxConvUTF8) )
        return false;
    std::string text(stream.GetLength(), '\0');
    stream.CopyTo(text.data(), text.size());
    try
    {
        make_private_folder(folder);
        write_file_safely(folder + "/" + FILE_NAME, text);
    }
    catch ( const std::system_error& )
    {
        return false;
    }
    return true;
}

} // namespace settings
