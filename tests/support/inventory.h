#pragma once

#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include <sys/types.h>

// One file system entry as a save may change it.
struct Item
{
    char kind;  // 'f'ile, 'd'irectory, 'l'ink
    mode_t mode;
    uid_t uid;
    gid_t gid;
    ino_t inode;
    nlink_t links;
    std::string content;  // a file's text or a link's target
    std::map<std::string, std::string> attributes;  // extended ones, of files

    bool operator==(const Item& other) const
    {
        return std::tie(kind, mode, uid, gid, inode, links, content, attributes) ==
               std::tie(other.kind, other.mode, other.uid, other.gid, other.inode, other.links,
                        other.content, other.attributes);
    }
};

void PrintTo(const Item& item, std::ostream* out);

// Every entry below `folder`, by path relative to it. Run as root, it also
// reads files that only their owner may write.
std::map<std::string, Item> inventory(const std::string& folder);

