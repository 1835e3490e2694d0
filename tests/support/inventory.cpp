/*
 * Takes a snapshot of a folder tree, so that two states can be compared item by item and a
 * difference printed. inventory walks the tree and records owner, mode, inode, link count, content
 * and extended attributes under each path relative to the folder. PrintTo is what GoogleTest calls
 * to show an Item in a failure message.
 */
#include "support/inventory.h"

#include "support/files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

std::map<std::string, std::string> extended_attributes(const std::string& path)
{
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    const ssize_t length = ::listxattr(path.c_str(), names.data(), names.size());
    // A file system without extended attributes also ends here, and the file counts as having
    // none.
    if ( length < 0 )
        return attributes;
    names.resize(static_cast<std::size_t>(length));
    // The names come as one run, each ended by a null. For "user.a" and "user.b" that is 14 bytes:
    // start goes 0, 7, 14 and the loop ends.
    for ( std::size_t start = 0; start < names.size(); start = names.find('\0', start) + 1 )
    {
        const std::string name = names.c_str() + start;
        std::string value(65536, '\0');
        const ssize_t size = ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(size < 0 ? 0 : static_cast<std::size_t>(size));
        attributes[name] = value;
    }
    return attributes;
}

} // namespace

void PrintTo(const Item& item, std::ostream* out)
{
    *out << item.kind << " " << std::oct << item.mode << std::dec << " " << item.uid << ":"
         << item.gid << " inode " << item.inode << " links " << item.links << " \""
         << item.content.substr(0, 40) << (item.content.size() > 40 ? "...\"" : "\"");
    for ( const auto& [name, value] : item.attributes )
        *out << " " << name << "=" << value.size() << " bytes";
}

std::map<std::string, Item> inventory(const std::string& folder)
{
    std::map<std::string, Item> items;
    for ( const fs::directory_entry& entry : fs::recursive_directory_iterator(folder) )
    {
        struct stat info;
        // lstat describes a symbolic link itself, not what it points to.
        if ( ::lstat(entry.path().c_str(), &info) != 0 )
            throw std::system_error(errno, std::generic_category(), entry.path().string());
        // 07777 keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
        // file type. The kind stays 'd' unless a branch below changes it.
        Item item{'d', info.st_mode & 07777u, info.st_uid, info.st_gid, info.st_ino,
                  info.st_nlink, "", {}};
        if ( S_ISLNK(info.st_mode) )
        {
            item.kind = 'l';
            item.content = fs::read_symlink(entry.path()).string();
        }
        else if ( S_ISREG(info.st_mode) )
        {
            item.kind = 'f';
            // Only root reads a write-only file without opening it up.
            const bool closed = ::access(entry.path().c_str(), R_OK) != 0;
            // A file of mode 0200 becomes 0600 for the read and then 0200 again; the item keeps
            // the mode found before.
            if ( closed )
                ::chmod(entry.path().c_str(), item.mode | S_IRUSR);
            item.content = read_file(entry.path());
            if ( closed )
                ::chmod(entry.path().c_str(), item.mode);
            item.attributes = extended_attributes(entry.path());
        }
        items[entry.path().lexically_relative(folder).string()] = item;
    }
    return items;
}

