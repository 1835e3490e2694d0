#pragma once

#include "platform/safe_file.h"

#include <ostream>
#include <string>

// What a save reported, in a form that crosses from a child process, or a
// program that saves, to the test that reads it.
struct SaveReport
{
    int error = 0;  // 0 when the save succeeded
    std::string path;
    std::string reason;
    SaveError::Outcome outcome = SaveError::Outcome::Unchanged;
    std::string kept_path;
    std::string message;  // what()
};

SaveReport report_of(const SaveError& error);

// One "name value" line for each part, the message last.
std::string text_of(const SaveReport& report);

// The report that text_of() wrote, or one with error -1 and the text as its
// message when `text` is not such a report.
SaveReport report_from_text(const std::string& text);

const char* name_of(SaveError::Outcome outcome);

void PrintTo(SaveError::Outcome outcome, std::ostream* out);
