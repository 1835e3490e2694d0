/*
 * Builds a throwaway home and state folder with chosen owners, modes, links and attributes, for
 * tests that then compare inventories. The constructor makes both folders and checks that the
 * ordinary user can reach them; the other methods add items by a name relative to the home. Items
 * are made first and then given to their owner, so giving one to another person needs root. Closed
 * folders are remembered, so that the destructor can open them again before the temporary folder
 * goes.
 */
#include "support/home.h"

#include "support/files.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// For system calls that return 0 on success and set errno otherwise.
void check(int result, const std::string& what)
{
    if ( result != 0 )
        throw std::system_error(errno, std::generic_category(), what);
}

void give(const std::string& path, Person owner, mode_t mode)
{
    if ( !running_as_root() && owner != Person::User )
        throw NeedsRoot();
    const Account account = account_of(owner);
    // The owner is set before the mode because chown can clear the set-user-ID and set-group-ID
    // bits.
    check(::chown(path.c_str(), account.uid, account.gid), "chown " + path);
    check(::chmod(path.c_str(), mode), "chmod " + path);
}

} // namespace

Account account_of(Person person)
{
    switch ( person )
    {
        case Person::User:
            return ordinary_user();
        case Person::Other:
            return {12345, 12345};
        case Person::Root:
            break;
    }
    return {0, 0};
}

Home::Home()
{
    // The user must get through every folder above to reach the home.
    for ( fs::path above = fs::path(m_root.path()).parent_path(); above != above.parent_path();
          above = above.parent_path() )
    {
        // Only matters as root, when the user is somebody else. For /tmp/x the loop looks at /tmp
        // and stops at "/", which is its own parent.
        if ( running_as_root()
             && (fs::status(above).permissions() & fs::perms::others_exec) == fs::perms::none )
            throw std::runtime_error(above.string() + " is closed to other users; set TMPDIR");
    }
    // Mode 0711: others can pass through to a path they know but cannot list the folder.
    fs::permissions(m_root.path(),
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    m_path = m_root.path("home");
    fs::create_directory(m_path);
    // Sets the mode outright, as the umask may have narrowed the one the folder was created with.
    give(m_path, Person::User, 0755);
    fs::create_directory(state());
    give(state(), Person::User, 0755);
}

Home::~Home()
{
    // So that an ordinary user can remove what a case closed.
    for ( const std::string& folder : m_closed )
        ::chmod(folder.c_str(), 0755);
}

void Home::file(const std::string& name, Person owner, mode_t mode, const std::string& text) const
{
    write_plain_file(path(name), text);
    give(path(name), owner, mode);
}

void Home::folder(const std::string& name, Person owner, mode_t mode) const
{
    fs::create_directory(path(name));
    give(path(name), owner, mode);
}

void Home::symbolic_link(const std::string& target, const std::string& name) const
{
    fs::create_symlink(target, path(name));
    const Account account = account_of(Person::User);
    // lchown changes the link itself; chown would follow it to the target, which need not exist.
    check(::lchown(path(name).c_str(), account.uid, account.gid), "lchown " + path(name));
}

void Home::hard_link(const std::string& existing, const std::string& name) const
{
    // Owner and mode belong to the file both names share, so none are given here.
    fs::create_hard_link(path(existing), path(name));
}

void Home::attribute(const std::string& file, const std::string& name,
                     const std::string& value) const
{
    check(::setxattr(path(file).c_str(), name.c_str(), value.data(), value.size(), 0),
          "setxattr " + name);
}

void Home::close(const std::string& folder) const
{
    close_folder(folder.empty() ? m_path : path(folder));
}

void Home::close_state() const
{
    close_folder(state());
}

void Home::close_folder(const std::string& folder) const
{
    check(::chmod(folder.c_str(), 0555), "chmod " + folder);
    // Noted only once the folder is really closed; the list is mutable because closing is const.
    m_closed.push_back(folder);
}

std::map<std::string, Item> Home::inventory() const
{
    // The "::" is needed, as the member of the same name hides the free function.
    return ::inventory(root());
}
