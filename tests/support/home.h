#pragma once

#include "support/child_process.h"
#include "support/inventory.h"
#include "support/temporary_folder.h"

#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

// Who a file of a home belongs to. When the tests run as root the ordinary
// user is nobody; otherwise it is whoever runs them, and only root may give
// files to the others.
enum class Person
{
    User,
    Other,
    Root,
};

Account account_of(Person person);

// Thrown when a case needs another user's file but only root may give one.
struct NeedsRoot
{
};

// A home of the ordinary user's and their $XDG_STATE_HOME beside it, so that
// closing the home leaves the state folder open, below a folder that only
// lets people through. Filled by whoever runs the tests, with files given to
// their owners.
class Home
{
public:
    // Throws when the user could not get through the folders above, as when
    // the system's temporary folder is closed to them.
    Home();
    ~Home();

    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    // The folder that holds "home" and "state".
    const std::string& root() const { return m_root.path(); }
    const std::string& path() const { return m_path; }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    std::string state() const { return m_root.path("state"); }

    void file(const std::string& name, Person owner = Person::User, mode_t mode = 0644,
              const std::string& text = "the old map\n") const;
    void folder(const std::string& name, Person owner = Person::User, mode_t mode = 0755) const;
    void symbolic_link(const std::string& target, const std::string& name) const;
    void hard_link(const std::string& existing, const std::string& name) const;
    // Throws std::system_error when the file system takes no such attribute.
    void attribute(const std::string& file, const std::string& name,
                   const std::string& value) const;

    // Makes a folder of the home (the home itself when none is named) or the
    // state folder take no new file.
    void close(const std::string& folder = "") const;
    void close_state() const;

    // Everything in the home and the state folder, as "home/..." and
    // "state/...".
    std::map<std::string, Item> inventory() const;

private:
    void close_folder(const std::string& folder) const;

    TemporaryFolder m_root;
    std::string m_path;
    mutable std::vector<std::string> m_closed;
};
