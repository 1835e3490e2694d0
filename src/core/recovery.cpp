#include "core/recovery.h"

#include "core/map_reader.h"
#include "core/map_writer.h"
#include "core/translate.h"
#include "platform/native_path.h"
#include "platform/safe_file.h"
#include "platform/state_folder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <system_error>
#include <thread>

namespace
{

const char* const PREFIX = "unsaved-";
const char* const MAP_SUFFIX = ".cvmidi";
const char* const LOCK_SUFFIX = ".lock";
const char* const NOTE_TARGET = "tonvik-kept";

// Another program may hold this window's new lock file for a moment while
// it looks for abandoned maps.
constexpr int LOCK_ATTEMPTS = 50;
constexpr std::chrono::milliseconds LOCK_RETRY{20};

const char HEX[] = "0123456789abcdef";

std::string new_tag()
{
    std::random_device device;
    std::uint64_t random = (std::uint64_t(device()) << 32) ^ device();
    // Some random devices repeat themselves; the clock does not.
    random ^= static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::string tag = std::to_string(this_process_id()) + "-";
    for ( int digit = 0; digit < 16; ++digit, random >>= 4 )
        tag += HEX[random & 15];
    return tag;
}

bool is_tag(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The tag of a kept map's or lock's file name, or the empty text.
std::string tag_of(const std::string& name)
{
    if ( name.rfind(PREFIX, 0) != 0 )
        return std::string();
    for ( const std::string suffix : {MAP_SUFFIX, LOCK_SUFFIX} )
    {
        if ( ends_with(name, suffix) )
        {
            const std::size_t start = std::string(PREFIX).size();
            if ( name.size() <= start + suffix.size() )
                return std::string();
            const std::string tag = name.substr(start, name.size() - start - suffix.size());
            return is_tag(tag) ? tag : std::string();
        }
    }
    return std::string();
}

std::string file_of(const std::string& folder, const std::string& tag, const char* suffix)
{
    return path_in_folder(folder, PREFIX + tag + suffix);
}

bool exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path_from_utf8(path), error));
}

void remove_file(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path_from_utf8(path), error);
    if ( error && error != std::errc::no_such_file_or_directory )
        throw std::system_error(error, "cannot remove " + path);
}

// Bytes other than these are written as %XX, so that the note holds no
// quote, no "?>" and no byte that is not ASCII.
bool plain(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '_'
           || c == '-' || c == '~' || c == ':';
}

std::string percent_encoded(const std::string& text)
{
    std::string encoded;
    for ( const char c : text )
    {
        if ( plain(c) )
        {
            encoded += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += HEX[byte >> 4];
        encoded += HEX[byte & 15];
    }
    return encoded;
}

int hex_value(char c)
{
    const char* digit = std::find(HEX, HEX + 16, std::tolower(static_cast<unsigned char>(c)));
    return digit == HEX + 16 ? -1 : static_cast<int>(digit - HEX);
}

bool percent_decode(const std::string& text, std::string& decoded)
{
    decoded.clear();
    for ( std::size_t i = 0; i < text.size(); ++i )
    {
        if ( text[i] != '%' )
        {
            decoded += text[i];
            continue;
        }
        if ( i + 2 >= text.size() )
            return false;
        const int high = hex_value(text[i + 1]);
        const int low = hex_value(text[i + 2]);
        if ( high < 0 || low < 0 )
            return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// The note's `name="value"` pairs; false when it has another form.
bool note_fields(const std::string& data, std::map<std::string, std::string>& fields)
{
    std::size_t at = 0;
    while ( at < data.size() )
    {
        if ( data[at] == ' ' )
        {
            ++at;
            continue;
        }
        const std::size_t equals = data.find("=\"", at);
        if ( equals == std::string::npos )
            return false;
        const std::size_t end = data.find('"', equals + 2);
        if ( end == std::string::npos )
            return false;
        fields[data.substr(at, equals - at)] = data.substr(equals + 2, end - equals - 2);
        at = end + 1;
    }
    return true;
}

std::string describe(const MapFileError& error)
{
    const std::string reason = error.reason();
    if ( error.line() > 0 && error.column() > 0 )
        return format_text(translate("line %1$d, column %2$d: %3$s"),
                           {std::to_string(error.line()), std::to_string(error.column()), reason});
    if ( error.line() > 0 )
        return format_text(translate("line %1$d: %2$s"), {std::to_string(error.line()), reason});
    return reason;
}

// Reads the note into the map; false when there is none or it makes no sense.
bool read_note(const XmlDocument& document, KeptMap& map)
{
    for ( const XmlNode& node : document.nodes )
    {
        if ( node.kind != XmlNode::Kind::ProcessingInstruction || node.name != NOTE_TARGET )
            continue;
        std::map<std::string, std::string> fields;
        if ( !note_fields(node.data, fields) || !fields.count("file") || !fields.count("time") )
            return false;
        const std::string& time = fields["time"];
        const auto [end, error] = std::from_chars(time.data(), time.data() + time.size(), map.time);
        return error == std::errc() && end == time.data() + time.size()
               && percent_decode(fields["file"], map.filename);
    }
    return false;
}

std::unique_ptr<ProcessLock> take_own_lock(const std::string& path)
{
    for ( int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt )
    {
        if ( std::unique_ptr<ProcessLock> lock = ProcessLock::take(path) )
            return lock;
        std::this_thread::sleep_for(LOCK_RETRY);
    }
    throw std::system_error(EWOULDBLOCK, std::generic_category(),
                            "another program holds the lock " + path);
}

} // namespace

std::string kept_map_text(const MidiKeyList& entries, const std::string& filename,
                          std::int64_t time)
{
    return create_xml(entries) + "<?" + NOTE_TARGET + " file=\"" + percent_encoded(filename)
           + "\" time=\"" + std::to_string(time) + "\"?>\n";
}

KeptMap read_kept_map(const std::string& path)
{
    KeptMap map;
    map.path = path;
    try
    {
        const std::string text = read_map_bytes(path);
        if ( !read_note(parse_xml(text, path), map) )
        {
            map.filename.clear();
            map.time = 0;
            map.problem = translate("it does not say which map it holds and when it was kept");
            return map;
        }
        map.entries = read_map_text(text, path);
    }
    catch ( const MapFileError& error )
    {
        map.filename.clear();
        map.time = 0;
        map.entries.clear();
        map.problem = describe(error);
    }
    return map;
}

RecoveryStore::RecoveryStore(std::string folder)
    : m_folder(std::move(folder)),
      m_tag(new_tag()),
      m_kept_path(file_of(m_folder, m_tag, MAP_SUFFIX))
{
}

RecoveryStore::~RecoveryStore() = default;

void RecoveryStore::keep(const MidiKeyList& entries, const std::string& filename,
                         std::int64_t time)
{
    make_private_folder(m_folder);
    // The lock comes first: a kept map without its owner's lock would be
    // offered to the next program that starts.
    if ( !m_lock )
        m_lock = take_own_lock(file_of(m_folder, m_tag, LOCK_SUFFIX));
    write_file_safely(m_kept_path, kept_map_text(entries, filename, time));
}

void RecoveryStore::drop()
{
    remove_file(m_kept_path);
}

std::vector<KeptMap> RecoveryStore::find_orphans() const
{
    std::error_code error;
    std::filesystem::directory_iterator listing(path_from_utf8(m_folder), error);
    if ( error == std::errc::no_such_file_or_directory )
        return {};
    if ( error )
        throw std::system_error(error, "cannot list the folder " + m_folder);

    std::set<std::string> tags;
    for ( const std::filesystem::directory_entry& entry : listing )
    {
        const std::string tag = tag_of(entry.path().filename().u8string());
        if ( !tag.empty() && tag != m_tag )
            tags.insert(tag);
    }

    std::vector<KeptMap> found;
    for ( const std::string& tag : tags )
    {
        const std::string kept = file_of(m_folder, tag, MAP_SUFFIX);
        std::unique_ptr<ProcessLock> claim;
        try
        {
            claim = ProcessLock::take(file_of(m_folder, tag, LOCK_SUFFIX));
        }
        catch ( const std::system_error& failure )
        {
            if ( exists(kept) )
            {
                KeptMap map;
                map.path = kept;
                map.problem = format_text(translate("whether the program that kept it still runs "
                                                      "cannot be told: %s"),
                                            {failure.what()});
                found.push_back(std::move(map));
            }
            continue;
        }
        // Held: its program runs. Without a map, the lock file goes with
        // the claim.
        if ( !claim || !exists(kept) )
            continue;
        KeptMap map = read_kept_map(kept);
        map.claim = std::move(claim);
        found.push_back(std::move(map));
    }

    std::stable_sort(found.begin(), found.end(), [](const KeptMap& a, const KeptMap& b) {
        if ( a.problem.empty() != b.problem.empty() )
            return a.problem.empty();
        return a.time != b.time ? a.time < b.time : a.path < b.path;
    });
    return found;
}

void RecoveryStore::remove(KeptMap& map)
{
    remove_file(map.path);
    map.claim.reset();
}
