#include "core/recent_maps.h"

#include "platform/native_path.h"

#include <algorithm>
#include <filesystem>

RecentMaps::RecentMaps(const std::vector<std::string>& paths)
{
    for ( const std::string& path : paths )
    {
        if ( m_paths.size() == MAX )
            break;
        if ( !path.empty() && std::find(m_paths.begin(), m_paths.end(), path) == m_paths.end() )
            m_paths.push_back(path);
    }
}

void RecentMaps::add(const std::string& path)
{
    remove(path);
    m_paths.insert(m_paths.begin(), path);
    if ( m_paths.size() > MAX )
        m_paths.resize(MAX);
}

void RecentMaps::remove(const std::string& path)
{
    m_paths.erase(std::remove(m_paths.begin(), m_paths.end(), path), m_paths.end());
}

namespace
{

std::string file_name(const std::string& path)
{
    return path_from_utf8(path).filename().u8string();
}

} // namespace

std::vector<std::string> recent_menu_labels(const std::vector<std::string>& paths)
{
    std::vector<std::string> names;
    for ( const std::string& path : paths )
        names.push_back(file_name(path));

    std::vector<std::string> labels;
    for ( std::size_t i = 0; i < paths.size(); ++i )
    {
        const bool shared = std::count(names.begin(), names.end(), names[i]) > 1;
        std::string shown;
        // A tab would start a shortcut.
        for ( const char c : shared || names[i].empty() ? paths[i] : names[i] )
            shown += c == '&' ? std::string("&&") : std::string(1, c == '\t' ? ' ' : c);
        labels.push_back("&" + std::to_string(i + 1) + " " + shown);
    }
    return labels;
}
