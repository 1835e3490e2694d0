#pragma once

#include <string>

// Reads a base-10 integer with an optional sign and optional surrounding
// blanks. Fails (returns false) on anything else, including values outside
// the range of int.
bool parse_int(const std::string& text, int& value);

// Quotes a value for a one-line diagnostic: between `quote` marks, with
// those marks, backslashes and control characters escaped.
std::string quote_value(const std::string& value, char quote = '\'');
