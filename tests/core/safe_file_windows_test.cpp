// The save and the reading of maps through Windows' own calls: names beyond
// ASCII and beyond MAX_PATH, the read-only attribute, and failures that must
// leave a map.
#include "core/map_reader.h"
#include "core/map_writer.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"
#include "platform/safe_file_windows.h"
#include "platform/windows_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>

namespace
{

// What a folder holds, name by name, with each file's text; through the wide
// calls, so that it also works where the narrow ones cannot reach.
std::map<std::string, std::string> contents_of(const std::string& folder)
{
    std::map<std::string, std::string> contents;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(extended_length_path(folder + "\\*").c_str(), &found);
    if ( search == INVALID_HANDLE_VALUE )
        throw std::runtime_error("cannot list " + folder);
    do
    {
        const std::string name = utf8_from_wide(found.cFileName);
        if ( name == "." || name == ".." )
            continue;
        if ( found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY )
        {
            contents[name] = "folder";
            continue;
        }
        std::string text;
        const HANDLE file =
            ::CreateFileW(extended_length_path(folder + "\\" + name).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if ( file == INVALID_HANDLE_VALUE )
            throw std::runtime_error("cannot open " + name);
        char buffer[4096];
        DWORD got = 0;
        while ( ::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0 )
            text.append(buffer, got);
        ::CloseHandle(file);
        contents[name] = text;
    } while ( ::FindNextFileW(search, &found) );
    ::FindClose(search);
    return contents;
}

void write_through_wide_calls(const std::string& path, const std::string& text)
{
    const HANDLE file = ::CreateFileW(extended_length_path(path).c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
    ::CloseHandle(file);
}

// A folder below `folder` whose full path is longer than MAX_PATH, made and
// removed through the prefixed form that long paths need.
class LongFolder
{
public:
    explicit LongFolder(const std::string& folder)
    {
        std::string path = folder;
        while ( path.size() <= MAX_PATH + 20 )
        {
            path += "\\" + std::string(60, 'd') + std::to_string(m_levels.size());
            if ( !::CreateDirectoryW(extended_length_path(path).c_str(), nullptr) )
                throw std::runtime_error("cannot create " + path);
            m_levels.push_back(path);
        }
    }

    ~LongFolder()
    {
        for ( auto level = m_levels.rbegin(); level != m_levels.rend(); ++level )
        {
            for ( const auto& [name, text] : contents_of(*level) )
                if ( text != "folder" )
                    ::DeleteFileW(extended_length_path(*level + "\\" + name).c_str());
            ::RemoveDirectoryW(extended_length_path(*level).c_str());
        }
    }

    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    const std::string& path() const { return m_levels.back(); }

private:
    std::vector<std::string> m_levels;
};

const std::string OLD_MAP = "<MIDIMAP>the old map</MIDIMAP>\n";

// The reason a failed save should give: the system's message for the Win32
// error it met, or, when it found the fault itself (`win32` 0), the text of
// the errno.
std::string reason_for(DWORD win32, int error)
{
    if ( win32 == 0 )
        return std::strerror(error);
    wchar_t buffer[1024];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, win32, 0, buffer, 1024, nullptr);
    while ( length > 0 && std::wcschr(L"\r\n ", buffer[length - 1]) )
        --length;
    return length > 0 ? utf8_from_wide(std::wstring(buffer, length)) : std::strerror(error);
}

// That a refused save named the map, said why and left it as it was.
void expect_refused(const SaveError& e, const std::string& path, int error, DWORD win32)
{
    EXPECT_EQ(e.code().value(), error) << e.what();
    EXPECT_EQ(e.path(), path);
    EXPECT_EQ(e.reason(), reason_for(win32, error));
    EXPECT_EQ(e.outcome(), SaveError::Outcome::Unchanged);
    EXPECT_EQ(e.kept_path(), "");
}

std::string new_map()
{
    MidiKeyList keys;
    keys.push_back(std::make_unique<MidiKey>());
    keys.back()->note = 36;
    return create_xml(keys);
}

} // namespace

TEST(SafeFileWindows, SavesAndReadsBackWhereverTheNameLeads)
{
    const struct
    {
        const char* name;
        const char* file;  // UTF-8
        bool exists;
        bool long_path;
    } cases[] = {
        {"new file", "new.cvmidi", false, false},
        {"replaced file", "show.cvmidi", true, false},
        {"new file named with an accent", "Sc\xC3\xA9ne.cvmidi", false, false},
        {"replaced file named with an accent", "Sc\xC3\xA9ne.cvmidi", true, false},
        {"new file in a long path", "show.cvmidi", false, true},
        {"replaced file in a long path", "Sc\xC3\xA9ne.cvmidi", true, true},
    };

    const std::string text = new_map();
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder temporary;
        std::unique_ptr<LongFolder> long_folder;
        if ( c.long_path )
            long_folder = std::make_unique<LongFolder>(temporary.path());
        const std::string folder = c.long_path ? long_folder->path() : temporary.path();
        const std::string path = folder + "\\" + c.file;
        if ( c.exists )
            write_through_wide_calls(path, OLD_MAP);

        write_file_safely(path, text);

        // Under its UTF-16 name, nothing else left beside it.
        EXPECT_EQ(contents_of(folder), (std::map<std::string, std::string>{{c.file, text}}));
        EXPECT_EQ(read_map_file(path).size(), 1u);
        // Whether a save would replace a file is asked through these.
        EXPECT_TRUE(std::filesystem::is_regular_file(path_from_utf8(path)));
        EXPECT_TRUE(std::filesystem::is_directory(path_from_utf8(folder)));
    }
}

namespace
{

// Like WriteFile, until `disk_room` bytes are written; then the disk is full.
std::size_t disk_room;
int write_filling_disk(void* handle, const void* data, unsigned long size, unsigned long* written)
{
    if ( size > disk_room )
    {
        if ( disk_room > 0 )
            ::WriteFile(handle, data, static_cast<DWORD>(disk_room), written, nullptr);
        disk_room = 0;
        ::SetLastError(ERROR_DISK_FULL);
        return 0;
    }
    disk_room -= size;
    return ::WriteFile(handle, data, size, written, nullptr);
}

// What ReplaceFileW does when it cannot rename the new file into place: the
// old one is already gone from its name (with `error` 1177 it is moved to a
// name of the system's choosing, which matters not here). `take_name` puts a
// folder where it was, so that a rename cannot succeed either.
int stop_after_removing(const wchar_t* replaced, DWORD error, bool take_name)
{
    ::DeleteFileW(replaced);
    if ( take_name )
        ::CreateDirectoryW(replaced, nullptr);
    ::SetLastError(error);
    return 0;
}

} // namespace

// Whatever fails, a map is left: the old one, the new one, or, when
// ReplaceFileW stops half way, the new text in the temporary file that the
// error names. The error says which, and why in the system's words.
TEST(SafeFileWindows, FailuresLeaveAMap)
{
    enum class Left { OldMap, NewMap, NewMapAside };
    const auto none = [](const std::string&) {};
    const struct
    {
        const char* name;
        std::function<void(const std::string& path)> prepare;
        WriteChunk write;
        ReplaceCall replace;
        Left left;
        int error;
        DWORD win32;  // the system's error behind it; 0 when the save found it itself
    } cases[] = {
        {"read-only file",
         [](const std::string& path) {
             ASSERT_TRUE(::SetFileAttributesW(extended_length_path(path).c_str(),
                                              FILE_ATTRIBUTE_READONLY));
         },
         write_with_write_file, replace_with_replace_file, Left::OldMap, EACCES, 0},
        {"disk full while writing", [](const std::string&) { disk_room = 100; },
         write_filling_disk, replace_with_replace_file, Left::OldMap, ENOSPC, ERROR_DISK_FULL},
        {"disk full at once", [](const std::string&) { disk_room = 0; },
         write_filling_disk, replace_with_replace_file, Left::OldMap, ENOSPC, ERROR_DISK_FULL},
        {"the old map could not be removed", none, write_with_write_file,
         [](const wchar_t*, const wchar_t*) -> int
         {
             ::SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
             return 0;
         },
         Left::OldMap, EIO, ERROR_UNABLE_TO_REMOVE_REPLACED},
        {"the old map removed, the new one not moved", none, write_with_write_file,
         [](const wchar_t* replaced, const wchar_t*)
         { return stop_after_removing(replaced, ERROR_UNABLE_TO_MOVE_REPLACEMENT, false); },
         Left::NewMap, 0, 0},
        {"the old map moved away, the new one not moved", none, write_with_write_file,
         [](const wchar_t* replaced, const wchar_t*)
         { return stop_after_removing(replaced, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false); },
         Left::NewMap, 0, 0},
        {"the old map removed and its name taken by a folder", none, write_with_write_file,
         [](const wchar_t* replaced, const wchar_t*)
         { return stop_after_removing(replaced, ERROR_UNABLE_TO_MOVE_REPLACEMENT, true); },
         Left::NewMapAside, EACCES, ERROR_ACCESS_DENIED},
    };

    const std::string text = new_map();
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const std::string path = folder.path("show.cvmidi");
        write_through_wide_calls(path, OLD_MAP);
        c.prepare(path);
        std::optional<SaveError> error;
        try
        {
            write_file_safely_through(path, text, c.write, c.replace);
        }
        catch ( const SaveError& e )
        {
            error = e;
        }
        ASSERT_EQ(error.has_value(), c.error != 0);

        auto contents = contents_of(folder.path());
        switch ( c.left )
        {
            case Left::OldMap:
                expect_refused(*error, path, c.error, c.win32);
                EXPECT_EQ(contents, (std::map<std::string, std::string>{{"show.cvmidi", OLD_MAP}}));
                ::SetFileAttributesW(extended_length_path(path).c_str(), FILE_ATTRIBUTE_NORMAL);
                break;
            case Left::NewMap:
                EXPECT_EQ(contents, (std::map<std::string, std::string>{{"show.cvmidi", text}}));
                break;
            case Left::NewMapAside:
            {
                EXPECT_EQ(error->code().value(), c.error) << error->what();
                EXPECT_EQ(error->path(), path);
                EXPECT_EQ(error->reason(), reason_for(c.win32, c.error));
                EXPECT_EQ(error->outcome(), SaveError::Outcome::NewTextKept);
                ASSERT_EQ(contents.size(), 2u);
                EXPECT_EQ(contents["show.cvmidi"], "folder");
                contents.erase("show.cvmidi");
                const std::string kept = contents.begin()->first;
                EXPECT_EQ(contents.begin()->second, text);
                // The whole path, as the user knows it, without the "\\?\" of
                // long paths.
                EXPECT_EQ(error->kept_path(), folder.path() + "\\" + kept);
                ::DeleteFileW(extended_length_path(folder.path(kept)).c_str());
                ::RemoveDirectoryW(extended_length_path(path).c_str());
                break;
            }
        }
    }
}

TEST(SafeFileWindows, FileHeldOpenByAnotherProgramIsLeftAlone)
{
    TemporaryFolder folder;
    const std::string path = folder.path("show.cvmidi");
    write_through_wide_calls(path, OLD_MAP);
    // As a program that reads the map and lets nobody change it meanwhile.
    const HANDLE held = ::CreateFileW(extended_length_path(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    try
    {
        write_file_safely(path, new_map());
        ADD_FAILURE() << "no error";
    }
    catch ( const SaveError& e )
    {
        expect_refused(e, path, EACCES, ERROR_SHARING_VIOLATION);
    }
    ::CloseHandle(held);

    EXPECT_EQ(contents_of(folder.path()),
              (std::map<std::string, std::string>{{"show.cvmidi", OLD_MAP}}));
}

TEST(SafeFileWindows, FoldersMissingFoldersAndBrokenNamesAreRefused)
{
    TemporaryFolder folder;
    ::CreateDirectoryW(extended_length_path(folder.path("maps.cvmidi")).c_str(), nullptr);
    const struct
    {
        std::string path;
        int error;
        DWORD win32;
    } cases[] = {
        {folder.path("maps.cvmidi"), EISDIR, 0},
        {folder.path("missing\\show.cvmidi"), ENOENT, ERROR_PATH_NOT_FOUND},
        {folder.path("Sc\xE9ne.cvmidi"), EILSEQ, 0},  // Latin-1, not UTF-8
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.path);
        try
        {
            write_file_safely(c.path, new_map());
            ADD_FAILURE() << "no error";
        }
        catch ( const SaveError& e )
        {
            expect_refused(e, c.path, c.error, c.win32);
        }
        EXPECT_EQ(contents_of(folder.path()),
                  (std::map<std::string, std::string>{{"maps.cvmidi", "folder"}}));
    }
}

TEST(SafeFileWindows, TextInTheAnsiCodePageBecomesUtf8)
{
    // What WinMM's narrow calls give for a device named "Gerät 1".
    if ( ::GetACP() != 1252 )
        GTEST_SKIP() << "the case is written for code page 1252, this system uses " << ::GetACP();
    EXPECT_EQ(utf8_from_ansi("Ger\xE4t 1"), "Ger\xC3\xA4t 1");
    EXPECT_EQ(utf8_from_ansi(""), "");
}
