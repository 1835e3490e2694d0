#pragma once

#include <string>

// Replaces the file at `path` with `text` so that it is never left half
// written: the text goes to a temporary file in the same folder, is flushed to
// disk and then renamed over the target. A symbolic link is followed and stays
// a link; a replaced file keeps its permission bits, a new one gets those of a
// plain create.
//
// Throws std::system_error when anything fails; any existing file is then left
// as it was and no temporary file remains.
void write_file_atomically(const std::string& path, const std::string& text);
