#include "core/recent_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Paths = std::vector<std::string>;

// "/m/1" ... "/m/N", oldest first.
Paths numbered(int count)
{
    Paths paths;
    for ( int n = 1; n <= count; ++n )
        paths.push_back("/m/" + std::to_string(n));
    return paths;
}

} // namespace

TEST(RecentMaps, NewestFirstEachOnceAtMostEight)
{
    const struct
    {
        const char* name;
        Paths kept;       // as read from the settings
        Paths added;      // then added in this order
        Paths removed;    // then removed
        Paths expected;
    } cases[] = {
        {"empty", {}, {}, {}, {}},
        {"added first", {"/a"}, {"/b"}, {}, {"/b", "/a"}},
        {"added again moves to the top", {"/a", "/b", "/c"}, {"/c"}, {}, {"/c", "/a", "/b"}},
        {"newest already first", {"/a", "/b"}, {"/a"}, {}, {"/a", "/b"}},
        {"a ninth lets the oldest go", {}, numbered(9), {},
         {"/m/9", "/m/8", "/m/7", "/m/6", "/m/5", "/m/4", "/m/3", "/m/2"}},
        {"an old one again keeps the others", {}, [] {
             Paths paths = numbered(8);
             paths.push_back("/m/1");
             return paths;
         }(),
         {}, {"/m/1", "/m/8", "/m/7", "/m/6", "/m/5", "/m/4", "/m/3", "/m/2"}},
        {"removed", {"/a", "/b", "/c"}, {}, {"/b"}, {"/a", "/c"}},
        {"removing what is not there", {"/a"}, {}, {"/z"}, {"/a"}},
        {"removed then added", {"/a", "/b"}, {"/c"}, {"/a"}, {"/c", "/b"}},
        // A settings file edited by hand.
        {"kept with repeats and blanks", {"/a", "", "/b", "/a"}, {}, {}, {"/a", "/b"}},
        {"kept with too many", numbered(10), {}, {}, numbered(8)},
        // Compared as given: the window gives whole paths.
        {"different spelling", {"/a/show.cvmidi"}, {"/a/./show.cvmidi"}, {},
         {"/a/./show.cvmidi", "/a/show.cvmidi"}},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        RecentMaps recent(c.kept);
        for ( const std::string& path : c.added )
            recent.add(path);
        for ( const std::string& path : c.removed )
            recent.remove(path);
        EXPECT_EQ(recent.paths(), c.expected);
    }
}

TEST(RecentMaps, MenuLabelsNumberTheMapsAndNameThemShortWhereThatIsEnough)
{
    const struct
    {
        Paths paths;
        Paths labels;
    } cases[] = {
        {{}, {}},
        {{"/shows/a.cvmidi", "/other/b.cvmidi"}, {"&1 a.cvmidi", "&2 b.cvmidi"}},
        // Two maps of one name are told apart by their folders.
        {{"/shows/a.cvmidi", "/other/a.cvmidi", "/shows/b.cvmidi"},
         {"&1 /shows/a.cvmidi", "&2 /other/a.cvmidi", "&3 b.cvmidi"}},
        // An ampersand is shown, not taken for a mnemonic.
        {{"/R&B/Rock & roll.cvmidi"}, {"&1 Rock && roll.cvmidi"}},
        {{"/R&B/x.cvmidi", "/Pop/x.cvmidi"}, {"&1 /R&&B/x.cvmidi", "&2 /Pop/x.cvmidi"}},
        {{"/m/Café ü.cvmidi"}, {"&1 Café ü.cvmidi"}},
        // A tab would make the rest of the name a shortcut.
        {{"/m/a\tb.cvmidi"}, {"&1 a b.cvmidi"}},
        {numbered(8),
         {"&1 1", "&2 2", "&3 3", "&4 4", "&5 5", "&6 6", "&7 7", "&8 8"}},
    };
    for ( const auto& c : cases )
        EXPECT_EQ(recent_menu_labels(c.paths), c.labels);
}
