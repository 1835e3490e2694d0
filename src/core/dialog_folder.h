#pragma once

#include <string>

// The folder a file dialog opens in: the folder of `map`, the map's file
// from the root (empty for a map without one), or, once that folder is gone
// (a USB stick pulled out), the nearest folder above it that still exists;
// for a map without a file, the working folder or the nearest one above it.
// `home` when none of these can be found.
std::string dialog_folder(const std::string& map, const std::string& home);
