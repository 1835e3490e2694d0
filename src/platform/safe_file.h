#pragma once

#include <string>
#include <system_error>

// A save that failed: which map, the system's reason and what became of the
// files, each on its own so that a window can put them in its own words.
// code() is the errno value, in the generic category, on both systems;
// what() is a sentence in English for logs.
class SaveError : public std::system_error
{
public:
    // What the failed save left behind.
    enum class Outcome
    {
        Unchanged,    // the map is as it was before the save, or there still is none
        BackupKept,   // the map may hold part of the new text; its old text is in kept_path()
        NewTextKept,  // the map is gone from its name; the new text is in kept_path()
    };

    SaveError(int error, const std::string& path, const std::string& reason, Outcome outcome,
              const std::string& kept_path, const std::string& what)
        : std::system_error(error, std::generic_category(), what),
          m_path(path),
          m_reason(reason),
          m_outcome(outcome),
          m_kept_path(kept_path)
    {
    }

    // The map's path as the save was given it.
    const std::string& path() const { return m_path; }
    // Why, in the system's own words: strerror's text on POSIX; on Windows
    // the system's message for its error code (in the user's language), or
    // the errno's text where the save found the fault itself.
    const std::string& reason() const { return m_reason; }
    Outcome outcome() const { return m_outcome; }
    // The file that holds the old text (BackupKept) or the new text
    // (NewTextKept); empty when the map is unchanged.
    const std::string& kept_path() const { return m_kept_path; }

private:
    std::string m_path;
    std::string m_reason;
    Outcome m_outcome;
    std::string m_kept_path;
};

// Writes `text` to the file at `path`, creating or replacing it, the way an
// editor that must not lose a file does. It saves exactly what a plain
// create-or-truncate would save, and keeps what such a write keeps:
//
// - An existing file that the effective user may not write is refused.
// - One save of the maps of a folder runs at a time; a save that cannot have
//   its turn within a short while fails with EWOULDBLOCK.
// - A regular file with a single name, whose owner, group and extended
//   attributes (an access control list, a security label) the new file can
//   be given, is replaced by a flushed temporary file in the same folder
//   with the same mode, owner, group and attributes, renamed over it.
// - Otherwise (a second hard link, an owner or an attribute that cannot be
//   kept, a folder that takes no new file) the file is rewritten in place.
//   Its old text is first written to a flushed backup, and the backup is
//   removed once the new text is in. The backup is `path.tonvik-backup`, or
//   `path.tonvik-backup-2` and so on when that name is taken by anything but
//   a backup an interrupted save left (a folder, a link), so that no file of
//   the user's, such as an editor's `path~`, is ever touched; when the folder
//   takes no new file, it is a file under $XDG_STATE_HOME/tonvik. The old
//   text is written back when writing the new text fails. A save whose
//   backup cannot be written, or whose file cannot be read (a write-only
//   file), is refused.
// - A symbolic link is followed and stays a link; a new file gets the mode
//   of a plain create.
// - A temporary file left by an interrupted save is removed by the next save
//   of the same file; a backup left by one is replaced and removed by the
//   next save in place.
//
// On Windows an existing file is always replaced with ReplaceFileW, which
// keeps its access control list, attributes and streams; a file with the
// read-only attribute is refused, and a save that cannot replace the file
// fails with the old file kept. Should ReplaceFileW remove the old file and
// then fail to rename the new one, the rename is tried again; if that fails
// too, the new text stays in its temporary file, which the error names.
//
// Throws SaveError when the text could not be saved. Unless it says
// otherwise, the file system is then as it was (but for the backup folder,
// once made) and no temporary file remains; when the old text could not be
// written back after a failed write in place, it names the backup that holds
// it, and on Windows the temporary file that holds the new text when the
// map is gone from its name. A check that fails for any other reason than a
// missing file or a file system without extended attributes fails the save.
void write_file_safely(const std::string& path, const std::string& text);

// The backup of the file at `path` that an interrupted save left, holding the
// text from before that save, or the empty text when there is none. Only the
// save's own backups are found, never a file such as an editor's `path~`.
std::string find_backup(const std::string& path);
