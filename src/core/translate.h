#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Texts the user reads, in the user's language. The core cannot reach the
// toolkit's catalogues: the program installs a Translator that does, and
// until then (and in the core's tests) every text is the English one written
// in the source. Texts are UTF-8.
//
// xgettext finds the texts by these names: translate, translate_plural:1,2,
// translate_in_context:1c,2 and TRANSLATABLE (see po/CMakeLists.txt). They
// differ from the toolkit's `_` and wxPLURAL, so a window's code can use both.

class Translator
{
public:
    virtual ~Translator() = default;
    // `context` is empty for a text that has none.
    virtual std::string text(const char* context, const char* text) const = 0;
    virtual std::string plural(const char* context, const char* singular, const char* plural,
                               unsigned long count) const = 0;
};

// Installs the process-wide translator (nullptr: English) and returns the
// previous one. The caller keeps it alive while it is installed.
const Translator* set_translator(const Translator* translator);

std::string translate(const char* text);
// The form for `count` of the language's plural forms.
std::string translate_plural(const char* singular, const char* plural, unsigned long count);
// `context` tells one English text from the same words meaning another thing.
std::string translate_in_context(const char* context, const char* text);

// Marks a text for the catalogue where it is only stored (a table's entry);
// it is translated where it is shown.
#define TRANSLATABLE(text) text

// Fills a translated text's placeholders, as a translator may reorder them:
// "%s", "%d" and "%u" take the arguments in turn, "%2$s" names the second,
// "%%" is a percent sign. A placeholder without its argument is left as written.
std::string format_text(const std::string& pattern, const std::vector<std::string>& arguments);
std::string format_text(const std::string& pattern, std::initializer_list<std::string> arguments);
