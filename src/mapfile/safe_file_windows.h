#pragma once

#include <string>

// The save of safe_file.h with the writes of the new text going through
// `write`, so that a test can make one fail as a full disk would. `write`
// has the shape of WriteFile without its last argument.
using WriteChunk = int (*)(void* handle, const void* data, unsigned long size,
                           unsigned long* written);
void write_file_safely_through(const std::string& path, const std::string& text,
                               WriteChunk write);
