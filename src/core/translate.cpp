/*
 * Looks up user texts through one process-wide translator, falling back to the English, and fills
 * their placeholders. Each lookup loads the atomic pointer once and uses that copy, so a change
 * between the test and the call cannot turn it null. Callers translate a pattern first and then
 * pass it to format_text().
 */
#include "core/translate.h"

#include <atomic>
#include <vector>

namespace
{

std::atomic<const Translator*> g_translator{nullptr};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

const Translator* set_translator(const Translator* translator)
{
    return g_translator.exchange(translator);
}

std::string translate(const char* text)
{
    const Translator* const translator = g_translator.load();
    return translator ? translator->text("", text) : std::string(text);
}

std::string translate_plural(const char* singular, const char* plural, unsigned long count)
{
    const Translator* const translator = g_translator.load();
    if ( translator )
        return translator->plural("", singular, plural, count);
    // The English rule: 0 and 2 take the plural, only 1 the singular.
    return count == 1 ? singular : plural;
}

std::string translate_in_context(const char* context, const char* text)
{
    const Translator* const translator = g_translator.load();
    return translator ? translator->text(context, text) : std::string(text);
}

std::string format_text(const std::string& pattern, std::initializer_list<std::string> arguments)
{
    return format_text(pattern, std::vector<std::string>(arguments));
}

std::string format_text(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string text;
    std::size_t next = 0;
    std::size_t i = 0;
    while ( i < pattern.size() )
    {
        const char c = pattern[i];
        if ( c != '%' || i + 1 >= pattern.size() )
        {
            text += c;
            ++i;
            continue;
        }
        if ( pattern[i + 1] == '%' )
        {
            text += '%';
            i += 2;
            continue;
        }
        // "%s", "%d", "%u" or "%N$s", "%N$d", "%N$u".
        std::size_t end = i + 1;
        std::size_t index = next;
        std::size_t position = 0;
        // The limit of 100 stops the number at three digits, so a long run of digits cannot
        // overflow it.
        while ( end < pattern.size() && is_digit(pattern[end]) && position < 100 )
            position = position * 10 + (pattern[end++] - '0');
        const bool positional = end > i + 1 && end < pattern.size() && pattern[end] == '$';
        if ( positional )
        {
            // "%2$s" gives index 1. For "%0$s" the subtraction wraps round, but the position test
            // below rejects it before the index is used.
            index = position - 1;
            ++end;
        }
        else
        {
            // Digits without "$" are no position: "%5d" is judged by its "5" and so stays as
            // written.
            end = i + 1;
        }
        const bool known = end < pattern.size() && (pattern[end] == 's' || pattern[end] == 'd' || pattern[end] == 'u')
                           && (!positional || position > 0);
        if ( !known || index >= values.size() )
        {
            // Only the percent sign is copied; the rest follows as ordinary text.
            text += c;
            ++i;
            continue;
        }
        // The value is not scanned again, so a percent sign inside it stays as it is.
        text += values[index];
        // Numbered placeholders leave the running index alone: "%2$s %s" takes the second value,
        // then the first.
        if ( !positional )
            ++next;
        i = end + 1;
    }
    return text;
}
