#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The maps last loaded or saved, newest first, each once, as "Open Recent"
// lists them. The paths are compared as they are: the window gives them
// whole, from the root.
class RecentMaps
{
public:
    static constexpr std::size_t MAX = 8;

    RecentMaps() = default;
    // A list as it was kept: empty paths and repeats are dropped, and what
    // is past the first MAX.
    explicit RecentMaps(const std::vector<std::string>& paths);

    // Puts `path` first, taking it from its earlier place, and lets the
    // oldest go when there are more than MAX.
    void add(const std::string& path);
    void remove(const std::string& path);

    const std::vector<std::string>& paths() const { return m_paths; }

private:
    std::vector<std::string> m_paths;
};

// The menu's items for the paths, in order: "&1 show.cvmidi", the number
// being the item's mnemonic. A map is named by its file's name alone, or by
// its whole path when another map of the list has the same name. An
// ampersand of a name is doubled, so that it shows as itself, and a tab
// shows as a space.
std::vector<std::string> recent_menu_labels(const std::vector<std::string>& paths);
