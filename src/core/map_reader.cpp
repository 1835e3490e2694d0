/*
 * Turns a map file's bytes into a list of midi keys. The bytes are read whole and fed to expat in
 * pieces, expat's callbacks build a flat vector of nodes linked by index, and the children of the
 * chosen section elements then become entries. Parsing ends before the first entry is made, so
 * broken XML yields no partial list. Failures of reading, syntax and numbers come out as
 * MapFileError, and the source name is passed down through the steps so that the message can say
 * which file was meant.
 */
#include "core/map_reader.h"

#include "core/text.h"
#include "core/translate.h"
#include "core/xml.h"
#include "platform/native_path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

static_assert(sizeof(XML_Char) == 1, "the reader takes expat's text as UTF-8");

namespace
{

// XML_Parse takes an int length; large texts go in pieces of this size.
constexpr std::size_t PARSE_CHUNK = 1 << 20;

// A map needs no entity beyond the predefined ones, so expansion is cut off
// early: once 1 MiB has been produced, at most 100 times the input.
constexpr unsigned long long EXPANSION_THRESHOLD = 1 << 20;
constexpr float EXPANSION_FACTOR = 100.0f;

std::string describe(const std::string& path, int line, int column, const std::string& reason)
{
    std::string text = path;
    if ( line > 0 )
    {
        text += (path.empty() ? "line " : ":") + std::to_string(line);
        if ( column > 0 )
            text += (path.empty() ? ", column " : ":") + std::to_string(column);
    }
    if ( !text.empty() )
        text += ": ";
    return text + reason;
}

// Takes the code as an argument instead of reading errno, so it also serves for EISDIR, which
// read_map_bytes reports without a failed call.
std::string error_text(int error)
{
    return std::generic_category().message(error);
}

// A value above INT_MAX becomes INT_MAX; a plain cast could turn it negative, and describe would
// then treat the position as unknown.
int clamp_to_int(XML_Size value)
{
    return static_cast<int>(std::min<XML_Size>(value, INT_MAX));
}

// Builds the flat tree from expat's callbacks, keeping the open elements on a
// stack of its own.
class TreeBuilder
{
public:
    // The parser keeps this object's address for its callbacks, so the builder must stay in place
    // and outlive the last XML_Parse call.
    explicit TreeBuilder(XML_Parser parser) : m_parser(parser)
    {
        m_document.nodes.emplace_back();
        // The document, node 0, is the bottom entry of the stack. An end tag pops only what its
        // start tag pushed, so there is a parent to add to even outside the root element.
        m_open.push_back({0, XmlNode::NONE});

        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, on_start, on_end);
        XML_SetCharacterDataHandler(parser, on_text);
        XML_SetCommentHandler(parser, on_comment);
        XML_SetProcessingInstructionHandler(parser, on_processing_instruction);
    }

    // Empties the builder, so it is to be called once, after the parse has succeeded.
    XmlDocument take() { return std::move(m_document); }

    // An exception thrown in a callback cannot cross expat's C frames; it is
    // kept here and the parse stopped.
    const std::exception_ptr& failure() const { return m_failure; }

private:
    // XmlNode links only to its first child and next sibling. Remembering the last child here lets
    // add() append without walking the siblings.
    struct Open
    {
        std::size_t node;
        std::size_t last_child;
    };

    // Appends a node under the innermost open element and returns its index. For <a><b/><c/></a>
    // the document is 0, a is 1, b is 2 and c is 3: b becomes a's first_child and c becomes b's
    // next_sibling.
    std::size_t add(XmlNode::Kind kind)
    {
        Open& parent = m_open.back();
        XmlNode node;
        node.kind = kind;
        node.parent = parent.node;
        // This may move the whole vector, so references to nodes taken before it are invalid; the
        // links below go through indexes. `parent` stays valid because it refers to m_open, which
        // is not changed here.
        m_document.nodes.push_back(std::move(node));
        const std::size_t index = m_document.nodes.size() - 1;
        if ( parent.last_child == XmlNode::NONE )
            m_document.nodes[parent.node].first_child = index;
        else
            m_document.nodes[parent.last_child].next_sibling = index;
        parent.last_child = index;
        return index;
    }

    template <typename Action>
    static void guarded(void* data, Action action)
    {
        TreeBuilder& builder = *static_cast<TreeBuilder*>(data);
        // Expat may still deliver some callbacks after XML_StopParser. They are ignored, so the
        // first exception is the one kept.
        if ( builder.m_failure )
            return;
        try
        {
            action(builder);
        }
        catch ( ... )
        {
            builder.m_failure = std::current_exception();
            // XML_FALSE makes the stop final: XML_Parse returns an error, and parse_xml then looks
            // at failure() for the real cause.
            XML_StopParser(builder.m_parser, XML_FALSE);
        }
    }

    static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(data, [&](TreeBuilder& builder) {
            const std::size_t index = builder.add(XmlNode::Kind::Element);
            XmlNode& element = builder.m_document.nodes[index];
            element.name = name;
            element.line = clamp_to_int(XML_GetCurrentLineNumber(builder.m_parser));
            // Expat passes names and values alternately, ended by a null pointer: {"note", "5",
            // null} makes one pair.
            for ( const XML_Char** attribute = attributes; *attribute; attribute += 2 )
                element.attributes.emplace_back(attribute[0], attribute[1]);
            builder.m_open.push_back({index, XmlNode::NONE});
        });
    }

    static void XMLCALL on_end(void* data, const XML_Char*)
    {
        guarded(data, [](TreeBuilder& builder) { builder.m_open.pop_back(); });
    }

    // Expat hands character data over in pieces; one run is one node.
    static void XMLCALL on_text(void* data, const XML_Char*, int)
    {
        guarded(data, [](TreeBuilder& builder) {
            // Only the last child counts: text after a comment or a child element starts a new
            // node. The characters themselves are not stored, and blanks between elements make
            // Text nodes too.
            const std::size_t last = builder.m_open.back().last_child;
            if ( last == XmlNode::NONE
                 || builder.m_document.nodes[last].kind != XmlNode::Kind::Text )
            {
                builder.add(XmlNode::Kind::Text);
            }
        });
    }

    static void XMLCALL on_comment(void* data, const XML_Char*)
    {
        guarded(data, [](TreeBuilder& builder) { builder.add(XmlNode::Kind::Comment); });
    }

    static void XMLCALL on_processing_instruction(void* data, const XML_Char* target,
                                                  const XML_Char* text)
    {
        guarded(data, [&](TreeBuilder& builder) {
            const std::size_t index = builder.add(XmlNode::Kind::ProcessingInstruction);
            builder.m_document.nodes[index].name = target;
            builder.m_document.nodes[index].data = text;
        });
    }

    // Not owned; parse_xml frees it.
    XML_Parser m_parser;
    XmlDocument m_document;
    std::vector<Open> m_open;
    std::exception_ptr m_failure;
};

struct ParserFree
{
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

void append_section(const XmlDocument& document, const char* section,
                    const std::string& source_name, MidiKeyList& midi_keys)
{
    const std::vector<XmlNode>& nodes = document.nodes;
    // The nodes stand in document order.
    for ( const XmlNode& element : nodes )
    {
        // Sections are matched at any depth, so one nested in another of the same name is both a
        // child of the outer one and a section of its own.
        if ( element.kind != XmlNode::Kind::Element || element.name != section )
            continue;

        for ( std::size_t child = element.first_child; child != XmlNode::NONE;
              child = nodes[child].next_sibling )
        {
            // Text, comments and processing instructions between the entries give nothing here and
            // are skipped.
            const std::optional<AttributeMap> attributes = element_to_dict(nodes[child]);
            if ( !attributes )
                continue;
            try
            {
                midi_keys.push_back(std::make_unique<MidiKey>(*attributes));
            }
            catch ( const AttributeError& e )
            {
                // Only the line of the entry's start tag is known, so the column is passed as 0
                // and left out of the message.
                throw MapFileError(source_name, nodes[child].line, 0,
                                   // TRANSLATORS: an attribute's name, then its value.
                                   format_text(translate("the %1$s value %2$s is not a whole number"),
                                               {e.key(), quote_value(e.value(), '"')}));
            }
        }
    }
}

} // namespace

MapFileError::MapFileError(const std::string& path, int line, int column,
                           const std::string& reason)
    : std::runtime_error(describe(path, line, column, reason)),
      m_path(path),
      m_line(line),
      m_column(column),
      m_reason(reason)
{
}

XmlDocument parse_xml(const std::string& text, const std::string& source_name)
{
    // With no encoding given, expat goes by the document's own declaration or byte order mark. The
    // owner frees the parser on the exception paths too.
    const std::unique_ptr<XML_ParserStruct, ParserFree> owner(XML_ParserCreate(nullptr));
    if ( !owner )
        throw std::bad_alloc();
    XML_Parser const parser = owner.get();

    // These are expat's defaults; they are set so that no build option can
    // turn on fetching of external files or loosen the expansion guard.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, EXPANSION_THRESHOLD);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, EXPANSION_FACTOR);

    TreeBuilder builder(parser);
    std::size_t offset = 0;
    // The body runs at least once, so an empty text still reaches expat as a final piece of length
    // 0 and is reported as having no element. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with
    // `last` true only for the third.
    do
    {
        const std::size_t length = std::min(PARSE_CHUNK, text.size() - offset);
        const bool last = offset + length == text.size();
        if ( XML_Parse(parser, text.data() + offset, static_cast<int>(length), last)
             != XML_STATUS_OK )
        {
            // Checked first, because after a stopped parse expat's own error would only say that
            // parsing was aborted.
            if ( builder.failure() )
                std::rethrow_exception(builder.failure());
            // Expat counts columns from 0, MapFileError from 1.
            throw MapFileError(source_name, clamp_to_int(XML_GetCurrentLineNumber(parser)),
                               clamp_to_int(XML_GetCurrentColumnNumber(parser)) + 1,
                               XML_ErrorString(XML_GetErrorCode(parser)));
        }
        offset += length;
    } while ( offset < text.size() );
    return builder.take();
}

std::optional<AttributeMap> element_to_dict(const XmlNode& node)
{
    if ( node.kind != XmlNode::Kind::Element )
        return std::nullopt;

    // The tag goes in first so that the loop can overwrite it: <BUTTON note="5"/> gives
    // object_type "BUTTON" and note "5".
    AttributeMap attributes = {{"object_type", node.name}};
    for ( const auto& [name, value] : node.attributes )
        attributes[name] = value;
    return attributes;
}

MidiKeyList load_seccion(const XmlDocument& document, const char* section)
{
    MidiKeyList midi_keys;
    append_section(document, section, std::string(), midi_keys);
    return midi_keys;
}

MidiKeyList read_map_text(const std::string& text, const std::string& source_name)
{
    const XmlDocument document = parse_xml(text, source_name);
    MidiKeyList midi_keys;
    // Each name takes its own pass over the nodes, so the result is grouped by section in this
    // order, even where the file has FADERS before BUTTONS.
    for ( const char* section : {"BUTTONS", "FADERS", "ENCODERS", "SELECTORS"} )
        append_section(document, section, source_name, midi_keys);
    return midi_keys;
}

std::string read_map_bytes(const std::string& path)
{
    // A folder opens as a stream that reads nothing; say what it is instead.
    std::error_code ignored;
    // If the check itself fails, as for a missing path, is_directory returns false and the open
    // below reports the reason.
    if ( std::filesystem::is_directory(path_from_utf8(path), ignored) )
        throw MapFileError(path, 0, 0, format_text(translate("the file cannot be opened: %s"),
                                                 {error_text(EISDIR)}));

    // Cleared so that a code left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(open_file(path, "rb"),
                                                                std::fclose);
    if ( !file )
        throw MapFileError(path, 0, 0, format_text(translate("the file cannot be opened: %s"),
                                                 {error_text(errno)}));

    std::string text;
    char chunk[1 << 16];
    std::size_t got;
    // A short read is no end: the loop goes on until fread returns 0, which means either the end
    // of the file or an error. ferror tells them apart, and on an error the bytes read so far are
    // discarded.
    while ( (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0 )
        text.append(chunk, got);
    if ( std::ferror(file.get()) )
        throw MapFileError(path, 0, 0, format_text(translate("the file cannot be read: %s"),
                                                 {error_text(errno)}));
    return text;
}

MidiKeyList read_map_file(const std::string& path)
{
    return read_map_text(read_map_bytes(path), path);
}
