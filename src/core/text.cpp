/*
 * Reads an int from text and quotes values for messages, byte by byte and with character tests
 * that do not depend on the locale.
 */
#include "core/text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace
{

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool parse_int(const std::string& text, int& value)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while ( begin < end && is_blank(text[begin]) )
        ++begin;
    while ( end > begin && is_blank(text[end - 1]) )
        --end;

    std::size_t pos = begin;
    bool negative = false;
    if ( pos < end && (text[pos] == '+' || text[pos] == '-') )
    {
        negative = text[pos] == '-';
        ++pos;
    }
    // Blank text or a sign alone has no digits.
    if ( pos == end )
        return false;

    // Accumulate as a negative number so that INT_MIN is reachable.
    long long result = 0;
    for ( ; pos < end; ++pos )
    {
        if ( !is_digit(text[pos]) )
            return false;
        result = result * 10 - (text[pos] - '0');
        // Stopping just past the limit keeps the long long from overflowing, however many digits
        // follow.
        if ( result < static_cast<long long>(INT_MIN) - 1 )
            return false;
    }
    if ( !negative )
        result = -result;
    // "2147483648" gets through the loop as -2147483648 and fails only here, once its sign is
    // turned; "-2147483648" is accepted.
    if ( result < INT_MIN || result > INT_MAX )
        return false;

    // Written only on success, so a caller's default survives a failure.
    value = static_cast<int>(result);
    return true;
}

std::string quote_value(const std::string& value, char quote)
{
    std::string quoted(1, quote);
    for ( const char c : value )
    {
        const unsigned char u = static_cast<unsigned char>(c);
        // Tested before the switch because the mark is the caller's choice; the other kind of
        // quote stays unescaped.
        if ( c == quote )
        {
            quoted += '\\';
            quoted += c;
            continue;
        }
        switch ( c )
        {
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                // The unsigned copy matters: bytes from 0x80 up, as in UTF-8 text, would be
                // negative in a signed char and be escaped too. Byte 1 becomes "\x01".
                if ( u < 0x20 || u == 0x7f )
                {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", u);
                    quoted += escaped;
                }
                else
                {
                    quoted += c;
                }
        }
    }
    quoted += quote;
    return quoted;
}
