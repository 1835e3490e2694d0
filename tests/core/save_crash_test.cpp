// A save cut off at any of its system calls, or with any one of them failing,
// must never cost the map, and a save that fails must say truly what it left.
// Each case saves once under strace to learn the save's calls, then once per
// call with the saving process killed at it, once with the call failing with
// EIO and once with it and every later call of its name failing, each time on
// a fresh copy of the case's files.

#include "platform/safe_file.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/home.h"
#include "support/inventory.h"
#include "support/save_report.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

using Inventory = std::map<std::string, Item>;

// The environment of every program the table runs.
ChildProcess::Environment environment_for(const Home& home)
{
    return {"XDG_STATE_HOME=" + home.state(),
            // LeakSanitizer cannot look at a process that strace traces.
            "ASAN_OPTIONS=detect_leaks=0"};
}

Finished run(const std::vector<std::string>& arguments, const Home& home)
{
    return ChildProcess(arguments, environment_for(home)).finish();
}

// Runs a tool of the system on the home, as whoever runs the tests.
bool run_tool(const Home& home, const std::vector<std::string>& arguments)
{
    return run(arguments, home).exited_with(0);
}

// One way a map can stand. `prepare` puts the old text in place and returns
// why the case cannot run on this machine, if it cannot.
struct Layout
{
    const char* name;
    const char* saved;    // the name the save is given, in the home
    const char* reaches;  // the file that holds the map
    bool by_rename;       // whether a save replaces it with a new file
    std::function<std::optional<std::string>(Home&, const std::string& old_text)> prepare;
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

std::optional<std::string> add_attribute(const Home& home, const char* file, const char* name,
                                         const std::string& value)
{
    try
    {
        home.attribute(file, name, value);
        return std::nullopt;
    }
    catch ( const std::system_error& error )
    {
        return std::string("the file system takes no ") + name + " attribute: " +
               error.code().message();
    }
}

// Without SELinux, Linux may leave setting security labels to root.
std::optional<std::string> saver_cannot_label(const Home& home)
{
    const std::string probe = home.path("probe");
    const ChildResult result = run_in_child(
        ordinary_user_to_become(),
        [&](std::string& message)
        {
            write_plain_file(probe, "");
            const char label[] = "system_u:object_r:user_home_t:s0";
            const bool labelled =
                ::setxattr(probe.c_str(), "security.selinux", label, sizeof label - 1, 0) == 0;
            if ( !labelled )
                message = std::strerror(errno);
            ::unlink(probe.c_str());
            return labelled ? 0 : 1;
        });
    if ( result.status == 0 )
        return std::nullopt;
    return "the saver may not give a file a security label here (" + result.message +
           "), so a labelled map cannot be replaced by a new file";
}

const Layout LAYOUTS[] = {
    {"rename", "map.cvmidi", "map.cvmidi", true,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         return std::nullopt;
     }},
    // With an editor's backup beside it, which every run must leave as it is.
    {"hard_link", "map.cvmidi", "map.cvmidi", false,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         home.hard_link("map.cvmidi", "copy.cvmidi");
         home.file("map.cvmidi~", Person::User, 0644, "an editor's backup\n");
         return std::nullopt;
     }},
    {"user_attribute", "map.cvmidi", "map.cvmidi", true,
     [](Home& home, const std::string& old_text)
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         return add_attribute(home, "map.cvmidi", "user.xdg.origin.url",
                              "https://example.org/show.cvmidi");
     }},
    {"access_control_list", "map.cvmidi", "map.cvmidi", true,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         if ( !run_tool(home, {TONVIK_SETFACL, "-m", "u:12345:rw", home.path("map.cvmidi")}) )
             return std::string("setfacl cannot give the map an access control list here");
         return std::nullopt;
     }},
    {"security_label", "map.cvmidi", "map.cvmidi", true,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         if ( !run_tool(home, {TONVIK_SETFATTR, "-n", "security.selinux", "-v",
                           "system_u:object_r:user_home_t:s0", home.path("map.cvmidi")}) )
             return std::string("setfattr cannot give the map a security.selinux label here");
         return saver_cannot_label(home);
     }},
    {"read_only_folder", "map.cvmidi", "map.cvmidi", false,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.file("map.cvmidi", Person::User, 0644, old_text);
         home.close();
         return std::nullopt;
     }},
    {"symbolic_link", "map.cvmidi", "maps/real.cvmidi", true,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.folder("maps");
         home.file("maps/real.cvmidi", Person::User, 0644, old_text);
         home.symbolic_link("maps/real.cvmidi", "map.cvmidi");
         return std::nullopt;
     }},
    {"link_into_read_only_folder", "map.cvmidi", "locked/real.cvmidi", false,
     [](Home& home, const std::string& old_text) -> std::optional<std::string>
     {
         home.folder("locked");
         home.file("locked/real.cvmidi", Person::User, 0644, old_text);
         home.close("locked");
         home.symbolic_link("locked/real.cvmidi", "map.cvmidi");
         return std::nullopt;
     }},
};

// Distinct lines, so that any mix of the two texts reads as neither.
std::string map_text(const char* action, int entries)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MIDIMAP>\n\t<BUTTONS>\n";
    for ( int note = 0; note < entries; ++note )
        text += "\t\t<BUTTON octave=\"0\" note=\"" + std::to_string(note) +
                "\" on_press=\"True\" on_release=\"True\" action=\"" + action + "\"/>\n";
    return text + "\t</BUTTONS>\n</MIDIMAP>\n";
}

// What a save, finished or cut off, did to a home.
struct Look
{
    std::vector<std::string> problems;   // names, links, modes, owners or attributes changed
    std::string map_text;                // what the map holds
    bool renamed = false;                // whether the map is a new file
    bool backup = false;                 // whether a backup holds the old text
    std::vector<std::string> leftovers;  // any other new file
};

Look look(const Inventory& before, const Inventory& after, const std::string& map,
          const std::string& old_text)
{
    Look result;
    const Item& map_before = before.at(map);
    for ( const auto& [name, item] : before )
    {
        const auto found = after.find(name);
        if ( found == after.end() )
        {
            result.problems.push_back(name + " is gone");
            continue;
        }
        const Item& now = found->second;
        const bool a_name_of_the_map = item.kind == 'f' && item.inode == map_before.inode;
        if ( a_name_of_the_map )
        {
            if ( std::tie(now.kind, now.mode, now.uid, now.gid, now.links, now.attributes) !=
                 std::tie(item.kind, item.mode, item.uid, item.gid, item.links, item.attributes) )
                result.problems.push_back(name + " lost its mode, owner, links or attributes");
            if ( now.inode != item.inode )
                result.renamed = true;
            if ( name == map )
                result.map_text = now.content;
        }
        else if ( item.kind == 'd' )
        {
            // A folder's link count follows its subfolders.
            if ( std::tie(now.kind, now.mode, now.uid, now.gid, now.inode) !=
                 std::tie(item.kind, item.mode, item.uid, item.gid, item.inode) )
                result.problems.push_back("the folder " + name + " changed");
        }
        else if ( !(now == item) )
        {
            result.problems.push_back(name + " changed");
        }
    }
    for ( const auto& [name, item] : before )
    {
        if ( item.kind == 'f' && item.inode == map_before.inode && name != map &&
             after.count(name) != 0 && after.at(name).content != result.map_text )
            result.problems.push_back(name + " does not hold what " + map + " holds");
    }

    const std::string beside = map + ".tonvik-backup";
    for ( const auto& [name, item] : after )
    {
        if ( before.count(name) != 0 || (item.kind == 'd' && name.rfind("state/", 0) == 0) )
            continue;
        const bool backup_place = name == beside || name.rfind("state/tonvik/", 0) == 0;
        if ( item.kind == 'f' && backup_place && item.content == old_text )
            result.backup = true;
        else
            result.leftovers.push_back(name);
    }
    return result;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for ( const std::string& part : parts )
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A system call of the save: its name and which call of that name it is,
// counted from the start of the process, as strace's "when" counts them.
struct Call
{
    std::string name;
    int occurrence;
};

// The calls between the marks that the saving tool makes around the save.
std::vector<Call> save_calls(const std::string& trace)
{
    std::vector<Call> calls;
    std::map<std::string, int> seen;
    bool saving = false;
    std::istringstream lines(trace);
    std::string line;
    while ( std::getline(lines, line) )
    {
        // "1234  name(arguments) = result"
        const std::size_t start = line.find_first_not_of(' ', line.find(' '));
        const std::size_t open = line.find('(');
        if ( start == std::string::npos || open == std::string::npos || open < start )
            continue;
        const std::string name = line.substr(start, open - start);
        if ( name.empty() || name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") !=
                                 std::string::npos )
            continue;
        if ( line.find("\"tonvik-save-ends\"") != std::string::npos )
            break;
        const int occurrence = ++seen[name];
        if ( saving )
            calls.push_back({name, occurrence});
        if ( line.find("\"tonvik-save-begins\"") != std::string::npos )
            saving = true;
    }
    return calls;
}

// strace's options that put `fault` into the call and no other, or into the
// call and every later one of its name, as a disk that has gone bad would.
std::vector<std::string> fault_at(const Call& call, const std::string& fault,
                                  const std::string& log, bool from_then_on = false)
{
    std::vector<std::string> options = {"-o", log, "-e", "trace=" + call.name, "-e",
                                        "inject=" + call.name + ":" + fault + ":when=" +
                                            std::to_string(call.occurrence) +
                                            (from_then_on ? "+" : "")};
    // With seccomp, calls of other names do not even stop the process, which
    // makes a sanitized one much quicker; strace 6.1 then delivers no signal
    // that it is told to inject, though, only errors.
    if ( fault.rfind("error=", 0) == 0 )
        options.push_back("--seccomp-bpf");
    return options;
}

bool memory_call(const std::string& name)
{
    static const std::set<std::string> names = {"brk", "mmap", "munmap", "mremap", "madvise",
                                                "mprotect"};
    return names.count(name) != 0;
}

// Under the sanitizers their run-time library manages memory itself: it
// gives up when the system refuses it some, and how many calls it makes
// varies from run to run, so "the Nth mmap" is no fixed point of the save.
#ifdef TONVIK_SANITIZED
constexpr bool MEMORY_CALLS_REPEAT = false;
#else
constexpr bool MEMORY_CALLS_REPEAT = true;
#endif

// Problems with what a failed save said of the files it left, against the
// files themselves.
std::vector<std::string> check_report(const Home& home, const SaveReport& report,
                                      const Inventory& now, const Look& after,
                                      const std::string& saved, const std::string& old_text,
                                      const std::string& new_text, const std::string& found)
{
    if ( report.error <= 0 )
        return {"the save failed without a SaveError: " + report.message};
    std::vector<std::string> problems;
    if ( report.path != saved )
        problems.push_back("the error names " + report.path + ", not " + saved);
    if ( report.reason != std::strerror(report.error) )
        problems.push_back("the reason is \"" + report.reason + "\", not the system's");
    const std::string kept = report.kept_path.rfind(home.root() + "/", 0) == 0
                                 ? report.kept_path.substr(home.root().size() + 1)
                                 : std::string();
    const auto holds = [&](const std::string& text)
    { return now.count(kept) != 0 && now.at(kept).kind == 'f' && now.at(kept).content == text; };
    switch ( report.outcome )
    {
        case SaveError::Outcome::Unchanged:
            if ( after.map_text != old_text || after.renamed )
                problems.push_back("the save said the map was unchanged, but it changed");
            if ( after.backup || !after.leftovers.empty() || !report.kept_path.empty() )
                problems.push_back("the save said the map was unchanged, but left files behind");
            break;
        case SaveError::Outcome::BackupKept:
            if ( !holds(old_text) )
                problems.push_back("the save said " + report.kept_path +
                                   " keeps the old text, but it does not");
            if ( found != report.kept_path )
                problems.push_back("find_backup names \"" + found + "\", not the kept backup");
            if ( !after.leftovers.empty() )
                problems.push_back("the save left " + joined(after.leftovers));
            break;
        case SaveError::Outcome::NewTextKept:
            if ( !holds(new_text) )
                problems.push_back("the save said " + report.kept_path +
                                   " keeps the new text, but it does not");
            break;
    }
    return problems;
}

using Case = std::tuple<Layout, bool>;  // the layout, and whether the old text is the longer

class SaveCrash : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        const auto& [layout, old_longer] = GetParam();
        old_text = old_longer ? map_text("BUTTON_DBO", 60) : map_text("BUTTON_DBO", 20);
        new_text = old_longer ? map_text("BUTTON_GO1", 20) : map_text("BUTTON_GO1", 60);
        new_text_file = scratch.path("new.cvmidi");
        write_plain_file(new_text_file, new_text);
    }

    // A fresh home for one run, or why the case cannot run here.
    std::optional<std::string> prepare(Home& home) const
    {
        return std::get<0>(GetParam()).prepare(home, old_text);
    }

    std::vector<std::string> save_under_strace(const Home& home,
                                               const std::vector<std::string>& options) const
    {
        const Layout& layout = std::get<0>(GetParam());
        const Account account = ordinary_user();
        std::vector<std::string> arguments = {TONVIK_STRACE, "-f", "-qq", "-e", "signal=none"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(),
                         {TONVIK_SAVE_ONCE, std::to_string(account.uid),
                          std::to_string(account.gid), home.path(layout.saved), new_text_file});
        return arguments;
    }

    // A save without faults, as the program's next save would be.
    std::vector<std::string> save_again(const Home& home, const Inventory& before) const
    {
        const Layout& layout = std::get<0>(GetParam());
        const std::optional<Account> account = ordinary_user_to_become();
        const Inventory current = home.inventory();
        const ChildResult result = run_in_child(account, [&](std::string& message) {
            ::setenv("XDG_STATE_HOME", home.state().c_str(), 1);
            try
            {
                write_file_safely(home.path(layout.saved), new_text);
            }
            catch ( const std::exception& error )
            {
                message = error.what();
                return 1;
            }
            return 0;
        });
        if ( result.status != 0 )
            return {"the next save failed: " + result.message};

        const Inventory now = home.inventory();
        const Look after = look(before, now, map_path(), old_text);
        std::vector<std::string> problems = after.problems;
        if ( after.map_text != new_text )
            problems.push_back("the next save left the map without the new text");
        if ( after.backup )
            problems.push_back("the next save left a backup of the old text");
        // Against the files just before it: a file system may give a new file
        // the number of one removed earlier.
        if ( look(current, now, map_path(), old_text).renamed != layout.by_rename )
            problems.push_back(layout.by_rename ? "the next save wrote in place"
                                                : "the next save replaced the map");
        if ( !after.leftovers.empty() )
            problems.push_back("the next save left " + joined(after.leftovers));
        return problems;
    }

    // What the box about a map that cannot be read would name.
    std::string found_backup(const Home& home) const
    {
        const ChildResult result = run_in_child(std::nullopt, [&](std::string& message) {
            ::setenv("XDG_STATE_HOME", home.state().c_str(), 1);
            message = find_backup(home.path(std::get<0>(GetParam()).saved));
            return 0;
        });
        return result.status == 0 ? result.message : "(find_backup failed: " + result.message + ")";
    }

    std::string map_path() const
    {
        return std::string("home/") + std::get<0>(GetParam()).reaches;
    }

    std::string old_text;
    std::string new_text;
    TemporaryFolder scratch;
    std::string new_text_file;
};

TEST_P(SaveCrash, NeverCostsTheMap)
{
    const Layout& layout = std::get<0>(GetParam());
    const std::string trace = scratch.path("trace");

    // A save without faults, recorded to learn the save's calls.
    std::vector<Call> calls;
    {
        Home home;
        if ( const std::optional<std::string> reason = prepare(home) )
            GTEST_SKIP() << *reason;
        const Inventory before = home.inventory();
        const Finished finished = run(save_under_strace(home, {"-o", trace}), home);
        ASSERT_TRUE(finished.exited_with(0)) << finished.status << " " << finished.output;

        const Look after = look(before, home.inventory(), map_path(), old_text);
        EXPECT_EQ(joined(after.problems), "");
        EXPECT_EQ(after.map_text, new_text);
        EXPECT_EQ(after.renamed, layout.by_rename);
        EXPECT_FALSE(after.backup) << "a save without faults left a backup";
        EXPECT_EQ(joined(after.leftovers), "");
        calls = save_calls(read_file(trace));
        ASSERT_FALSE(calls.empty()) << "no calls between the marks in the trace:\n" << read_file(trace);
    }

    int bad_kills = 0;
    int bad_failures = 0;
    int backups_kept = 0;
    int memory_calls_left_out = 0;
    std::vector<std::string> reports;
    for ( std::size_t index = 0; index < calls.size(); ++index )
    {
        const Call& call = calls[index];
        const std::string at = call.name + " #" + std::to_string(call.occurrence) + " (call " +
                               std::to_string(index + 1) + " of " +
                               std::to_string(calls.size()) + ")";

        if ( memory_call(call.name) && !MEMORY_CALLS_REPEAT )
        {
            ++memory_calls_left_out;
            continue;
        }

        // Killed at the call.
        {
            Home home;
            ASSERT_EQ(prepare(home), std::nullopt);
            const Inventory before = home.inventory();
            const Finished finished = run(
                save_under_strace(home, fault_at(call, "signal=SIGKILL", "/dev/null")),
                home);
            std::vector<std::string> problems;
            if ( !finished.killed_by(SIGKILL) )
                problems.push_back("the save was not killed");
            const Inventory now = home.inventory();
            const Look after = look(before, now, map_path(), old_text);
            problems.insert(problems.end(), after.problems.begin(), after.problems.end());
            if ( after.map_text != old_text && after.map_text != new_text && !after.backup )
                problems.push_back("the map holds neither text and no backup holds the old one");
            if ( after.backup )
            {
                // As the box about a torn map would tell the user.
                const std::string found = found_backup(home);
                const std::string name = found.rfind(home.root() + "/", 0) == 0
                                             ? found.substr(home.root().size() + 1)
                                             : std::string();
                if ( now.count(name) == 0 || now.at(name).content != old_text )
                    problems.push_back("find_backup names \"" + found +
                                       "\", not the backup of the old text");
            }
            const std::vector<std::string> next = save_again(home, before);
            problems.insert(problems.end(), next.begin(), next.end());
            if ( !problems.empty() )
            {
                ++bad_kills;
                reports.push_back("killed at " + at + ": " + joined(problems));
            }
        }

        // The call fails with EIO, once or from then on. A failure from then
        // on is what makes writing the old text back fail as well.
        for ( const bool from_then_on : {false, true} )
        {
            Home home;
            ASSERT_EQ(prepare(home), std::nullopt);
            const Inventory before = home.inventory();
            const Finished finished = run(
                save_under_strace(home, fault_at(call, "error=EIO", trace, from_then_on)), home);
            std::vector<std::string> problems;
            if ( read_file(trace).find("(INJECTED)") == std::string::npos )
                problems.push_back("the call did not fail");
            const Inventory now = home.inventory();
            const Look after = look(before, now, map_path(), old_text);
            problems.insert(problems.end(), after.problems.begin(), after.problems.end());
            if ( finished.exited_with(1) )
            {
                const SaveReport report = report_from_text(finished.output);
                const std::string found = report.outcome == SaveError::Outcome::BackupKept
                                              ? found_backup(home)
                                              : std::string();
                const std::vector<std::string> told =
                    check_report(home, report, now, after, home.path(std::get<0>(GetParam()).saved),
                                 old_text, new_text, found);
                problems.insert(problems.end(), told.begin(), told.end());
                if ( report.outcome == SaveError::Outcome::BackupKept )
                    ++backups_kept;
            }
            else if ( finished.exited_with(0) )
            {
                if ( after.map_text != new_text )
                    problems.push_back("the save succeeded without the new text");
                if ( !after.leftovers.empty() )
                    problems.push_back("the save left " + joined(after.leftovers));
            }
            else
            {
                problems.push_back("the saving process ended with status " +
                                   std::to_string(finished.status) + " " + finished.output);
            }
            const std::vector<std::string> next = save_again(home, before);
            problems.insert(problems.end(), next.begin(), next.end());
            if ( !problems.empty() )
            {
                ++bad_failures;
                reports.push_back(std::string(from_then_on ? "EIO from " : "EIO at ") + at + ": " +
                                  joined(problems));
            }
        }
    }

    const std::string summary =
        std::string(layout.name) + ", old text " +
        (std::get<1>(GetParam()) ? "longer" : "shorter") + ": " + std::to_string(calls.size()) +
        " calls; killed at each, " + std::to_string(bad_kills) +
        " bad runs; EIO at each and from each on, " + std::to_string(bad_failures) +
        " bad runs, " + std::to_string(backups_kept) + " backups kept" +
        (memory_calls_left_out ? "; " + std::to_string(memory_calls_left_out) +
                                     " memory calls neither killed nor failed under the sanitizers"
                               : "");
    std::cout << "[ crash table ] " << summary << "\n";
    RecordProperty("crash_table", summary);
    for ( const std::string& report : reports )
        ADD_FAILURE() << report;
    // A save in place can fail after its backup is written; had none said
    // so, what such a report says would go unchecked.
    if ( !layout.by_rename )
    {
        EXPECT_GT(backups_kept, 0);
    }
}

std::string case_name(const testing::TestParamInfo<Case>& info)
{
    return std::string(std::get<0>(info.param).name) +
           (std::get<1>(info.param) ? "_old_longer" : "_old_shorter");
}

INSTANTIATE_TEST_SUITE_P(EveryPath, SaveCrash,
                         testing::Combine(testing::ValuesIn(LAYOUTS), testing::Bool()), case_name);

} // namespace
