#pragma once

#include <string>

// The save of safe_file.h with two of its calls going through the functions
// given, so that a test can make them fail as a full disk or a busy file
// would. `write` has the shape of WriteFile without its last argument,
// `replace` that of ReplaceFileW with no backup, flags or reserved values.
using WriteChunk = int (*)(void* handle, const void* data, unsigned long size,
                           unsigned long* written);
using ReplaceCall = int (*)(const wchar_t* replaced, const wchar_t* replacement);
void write_file_safely_through(const std::string& path, const std::string& text,
                               WriteChunk write, ReplaceCall replace);

// The calls a save makes.
int write_with_write_file(void* handle, const void* data, unsigned long size,
                          unsigned long* written);
int replace_with_replace_file(const wchar_t* replaced, const wchar_t* replacement);
