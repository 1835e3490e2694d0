#pragma once

#include <string>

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
//   Its old text is first written to a flushed backup, `path~` or, when the
//   folder takes no new file, a file under $XDG_STATE_HOME/tonvik, and the
//   backup is removed once the new text is in. The old text is written back
//   when writing the new text fails. A save whose backup cannot be written,
//   or whose file cannot be read (a write-only file), is refused.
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
// Throws std::system_error when the text could not be saved; the file system
// is then as it was (but for the backup folder, once made) and no temporary
// file remains. A check that fails for any other reason than a missing file
// or a file system without extended attributes fails the save.
void write_file_safely(const std::string& path, const std::string& text);

// The backup of the file at `path` that an interrupted save left, holding the
// text from before that save, or the empty text when there is none.
std::string find_backup(const std::string& path);
