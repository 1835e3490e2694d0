#pragma once

// The fixture of the tests of "Open Recent", shared by those that run on
// every system and those that need the XDG settings folder
// (recent_maps_posix_test.cpp).

#include "document_test.h"
#include "gui/settings.h"
#include "support/temporary_folder.h"

#include <wx/utils.h>

#include <optional>
#include <string>
#include <vector>

// The list's name in the settings.
inline const char* const RECENT_MAPS = "RecentMaps";

// Sets an environment variable, or unsets it (nullopt), while it lives, and
// puts it back after: the GUI tests share one process.
class ScopedVariable
{
public:
    ScopedVariable(const wxString& name, const std::optional<wxString>& value) : m_name(name)
    {
        m_had = wxGetEnv(name, &m_previous);
        if ( value )
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }

    ~ScopedVariable()
    {
        if ( m_had )
            wxSetEnv(m_name, m_previous);
        else
            wxUnsetEnv(m_name);
    }

    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    wxString m_name;
    wxString m_previous;
    bool m_had = false;
};

// XDG_CONFIG_HOME on a fresh folder while it lives.
class PrivateSettingsHome
{
public:
    const std::string& path() const { return m_home.path(); }

private:
    TemporaryFolder m_home;
    ScopedVariable m_variable{"XDG_CONFIG_HOME", wxString::FromUTF8(m_home.path())};
};

// A window whose "Open Recent" starts empty, with settings of the test's own
// (on Windows, where they are in the registry, the list is put back after).
class RecentMapsTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        m_before = settings::read_list(RECENT_MAPS);
        settings::write_list(RECENT_MAPS, {});
        DocumentTest::SetUp();
    }

    void TearDown() override
    {
        DocumentTest::TearDown();
        if ( m_before )
            settings::write_list(RECENT_MAPS, *m_before);
    }

    // The path of a file of the test folder, as the list keeps it.
    std::string whole(const std::string& name) const
    {
        return (folder / name).lexically_normal().u8string();
    }

    // The list, its menu and the settings hold the maps of the test folder
    // named, newest first.
    void expect_recent(const std::vector<std::string>& names) const
    {
        std::vector<std::string> paths;
        std::vector<wxString> labels;
        for ( const std::string& name : names )
        {
            paths.push_back(whole(name));
            labels.push_back(wxString::Format("&%zu %s", labels.size() + 1, name));
        }
        EXPECT_EQ(frame->recent_maps().paths(), paths);
        EXPECT_EQ(frame->recent_labels(), labels);
        EXPECT_EQ(frame->menu_item_recent->IsEnabled(), !names.empty());
        EXPECT_EQ(settings::read_list(RECENT_MAPS), paths);
    }

    // Chooses the n-th map of "Open Recent", counted from 1.
    void choose_recent(int n)
    {
        frame->command(TestMainFrame::ID_RECENT_FIRST + n - 1);
    }

    PrivateSettingsHome settings_home;

private:
    std::optional<std::vector<std::string>> m_before;
};
