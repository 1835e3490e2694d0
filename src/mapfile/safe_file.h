#pragma once

#include <string>

// Writes `text` to the file at `path`, creating or replacing it, the way an
// editor that must not lose a file does. It saves exactly what a plain
// create-or-truncate would save, and keeps what such a write keeps:
//
// - An existing file that the effective user may not write is refused.
// - A regular file with a single name, whose owner and group the new file
//   can be given, is replaced by a flushed temporary file in the same folder
//   with the same mode, owner and group, renamed over it.
// - Otherwise (a second hard link, an owner that cannot be kept, extended
//   attributes such as an access control list, a folder that takes no new
//   file) the file is rewritten in place; its old text is kept in memory
//   and written back when writing the new text fails. A file that needs this
//   but whose old text cannot be read (a write-only file) is refused with
//   EACCES rather than risked.
// - A symbolic link is followed and stays a link; a new file gets the mode
//   of a plain create.
//
// Throws std::system_error when the text could not be saved; the file system
// is then as it was and no temporary file remains.
void write_file_safely(const std::string& path, const std::string& text);
