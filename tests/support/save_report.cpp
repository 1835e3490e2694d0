/*
 * Carries a save's failure across a process boundary as text. One side turns a SaveError into a
 * SaveReport and writes it as lines; the other reads the lines back, and gives an error of -1 when
 * they do not fit. The names written and the names read must stay the same.
 */
#include "support/save_report.h"

#include <cstdlib>
#include <sstream>

SaveReport report_of(const SaveError& error)
{
    return {error.code().value(), error.path(),     error.reason(),
            error.outcome(),      error.kept_path(), error.what()};
}

const char* name_of(SaveError::Outcome outcome)
{
    switch ( outcome )
    {
        case SaveError::Outcome::Unchanged:
            return "Unchanged";
        case SaveError::Outcome::BackupKept:
            return "BackupKept";
        case SaveError::Outcome::NewTextKept:
            return "NewTextKept";
    }
    // Reached only by a value outside the enumeration; report_from_text() refuses this text as an
    // outcome.
    return "?";
}

void PrintTo(SaveError::Outcome outcome, std::ostream* out)
{
    *out << name_of(outcome);
}

std::string text_of(const SaveReport& report)
{
    // The blank after each name is written even when the value is empty, since the reader rejects
    // a line without one.
    return "error " + std::to_string(report.error) + "\npath " + report.path + "\nreason " +
           report.reason + "\noutcome " + name_of(report.outcome) + "\nkept " + report.kept_path +
           "\nmessage " + report.message + "\n";
}

SaveReport report_from_text(const std::string& text)
{
    SaveReport report;
    const SaveReport unreadable{-1, "", "", SaveError::Outcome::Unchanged, "", text};
    std::istringstream lines(text);
    std::string line;
    int parts = 0;
    while ( std::getline(lines, line) )
    {
        // Splits at the first blank only, so "path /a b" gives the value "/a b".
        const std::size_t space = line.find(' ');
        if ( space == std::string::npos )
            return unreadable;
        const std::string name = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        ++parts;
        if ( name == "error" )
            report.error = std::atoi(value.c_str());
        else if ( name == "path" )
            report.path = value;
        else if ( name == "reason" )
            report.reason = value;
        else if ( name == "kept" )
            report.kept_path = value;
        else if ( name == "message" )
            report.message = value;
        else if ( name == "outcome" && value == name_of(SaveError::Outcome::BackupKept) )
            report.outcome = SaveError::Outcome::BackupKept;
        else if ( name == "outcome" && value == name_of(SaveError::Outcome::NewTextKept) )
            report.outcome = SaveError::Outcome::NewTextKept;
        else if ( name != "outcome" || value != name_of(SaveError::Outcome::Unchanged) )
            return unreadable;
    }
    // Too few lines, as from a child that ended before writing, count as unreadable; an empty text
    // has 0 parts.
    return parts == 6 ? report : unreadable;
}
