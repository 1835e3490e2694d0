#pragma once

#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

// A user and group to run as.
struct Account
{
    uid_t uid;
    gid_t gid;
};

// Whether the tests run as root, as they do in CI.
bool running_as_root();

// The ordinary user a test acts as: nobody (65534) when the tests run as
// root, else whoever runs them.
Account ordinary_user();

// The account to give run_in_child() to act as the ordinary user: nobody as
// root, else none, as the child already is that user.
std::optional<Account> ordinary_user_to_become();

// Takes on `account` for good: groups first, since once the user id is
// dropped there is no right left to change them. Needs root; false, with
// errno set, when a step fails.
bool take_on(const Account& account);

// What a child process reported: its exit status (-1 when it did not exit
// normally) and the text it sent back.
struct ChildResult
{
    int status;
    std::string message;
};

// Runs `work` in a forked child, as `account` when one is given (which needs
// root), so that neither the identity nor anything else `work` changes
// (umask, limits) reaches this process. `work` returns the child's exit
// status and may fill in the message; a failure to take on the account exits
// with 254 and says why.
ChildResult run_in_child(const std::optional<Account>& account,
                         const std::function<int(std::string& message)>& work);
