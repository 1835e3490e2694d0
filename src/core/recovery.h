#pragma once

#include "core/midi_key.h"
#include "platform/process_lock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A map that a window kept and that its program did not save before it
// ended.
struct KeptMap
{
    std::string path;       // the kept file
    std::string filename;   // the map's own file then; empty for one never saved
    std::int64_t time = 0;  // when it was kept, in seconds since 1970-01-01 UTC
    MidiKeyList entries;
    // Why the kept file cannot be read, with where in it when that is known;
    // empty when it can. The fields above but `path` are then empty.
    std::string problem;
    // Held while the map is offered, so that no other run offers it too.
    std::unique_ptr<ProcessLock> claim;
};

// Unsaved maps kept in a folder, one file per window, so that a window's map
// outlives a run of the program that ends without saving it.
//
// A window keeps its map in "unsaved-<tag>.cvmidi" and, from its first keep
// until it goes, holds the lock of "unsaved-<tag>.lock"; the tag is the
// process id and a random number, which tells apart the windows of one
// process and runs that were given the same process id. The kept file is the
// map as Save writes it, followed by a processing instruction that names the
// map's own file and the time, which readers of maps skip: Load reads it as
// it reads any map.
class RecoveryStore
{
public:
    explicit RecoveryStore(std::string folder);
    // Lets this window's lock go; its kept map stays, for a later run.
    ~RecoveryStore();

    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const std::string& folder() const { return m_folder; }
    // The file that this window's map is kept in.
    const std::string& kept_path() const { return m_kept_path; }

    // Keeps the entries as the map of `filename` at `time`, through the safe
    // save, making the folder when it is missing. Throws std::system_error
    // when it cannot; the map kept before, if any, then stays as it was.
    void keep(const MidiKeyList& entries, const std::string& filename, std::int64_t time);
    // Removes this window's kept map. Throws std::system_error when it is
    // there and cannot be removed.
    void drop();

    // The kept maps of windows whose program no longer runs, each claimed:
    // those that can be read, oldest first, and then those that cannot. A
    // map whose owner cannot be told is among those that cannot be read.
    // Lock files left without a map are removed; other files are left
    // alone. Nothing when the folder is missing; throws std::system_error
    // when it cannot be listed.
    std::vector<KeptMap> find_orphans() const;

    // Removes a map that find_orphans() gave, and lets its claim go. Throws
    // std::system_error when it cannot be removed; it stays claimed then.
    static void remove(KeptMap& map);

private:
    std::string m_folder;
    std::string m_tag;
    std::string m_kept_path;
    std::unique_ptr<ProcessLock> m_lock;
};

// The text of a kept map.
std::string kept_map_text(const MidiKeyList& entries, const std::string& filename,
                          std::int64_t time);

// The kept map in the file at `path`, or the reason why it cannot be read.
KeptMap read_kept_map(const std::string& path);
