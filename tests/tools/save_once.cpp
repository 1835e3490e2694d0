// Saves one text the way the program does, for tests that watch or break
// the save's system calls from outside (strace). Everything the process does
// before the save is set apart by a call that the tests look for in the
// trace, so that faults can be put into the save's own calls alone.
//
//   save_once UID GID PATH TEXT_FILE
//
// Run as root, it takes on UID and GID before saving. Exits with 0 when the
// text was saved, 1 with the SaveError on standard output as text_of() writes
// it when the save failed, 2 on a wrong call and 3, with what it was, when
// the save threw anything else.

#include "platform/safe_file.h"
#include "support/child_process.h"
#include "support/save_report.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if ( argc != 5 )
    {
        std::fprintf(stderr, "usage: save_once UID GID PATH TEXT_FILE\n");
        return 2;
    }
    const Account account{static_cast<uid_t>(std::strtoul(argv[1], nullptr, 10)),
                          static_cast<gid_t>(std::strtoul(argv[2], nullptr, 10))};
    const std::string path = argv[3];
    std::ifstream file(argv[4], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if ( !file )
    {
        std::fprintf(stderr, "cannot read %s\n", argv[4]);
        return 2;
    }

    ::umask(022);
    if ( ::geteuid() == 0 && account.uid != 0 && !take_on(account) )
    {
        std::perror("cannot take on the user");
        return 2;
    }

    int status = 0;
    std::string output;
    ::access("tonvik-save-begins", F_OK);
    try
    {
        write_file_safely(path, text.str());
    }
    catch ( const SaveError& error )
    {
        status = 1;
        output = text_of(report_of(error));
    }
    catch ( const std::exception& error )
    {
        status = 3;
        output = std::string("not a SaveError: ") + error.what() + "\n";
    }
    ::access("tonvik-save-ends", F_OK);

    std::fputs(output.c_str(), stdout);
    return status;
}
