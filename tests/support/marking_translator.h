#pragma once

#include "core/translate.h"

#include <string>

// A made-up language that wraps every translated text in "⟦" and "⟧", the
// context's name first when there is one ("⟦MIDI message|Clock⟧"), and says
// which plural form it chose ("⟦2 controls#2⟧"). Installed for its lifetime,
// so that a test sees which texts went through the catalogue and which did
// not.
class MarkingTranslator : public Translator
{
public:
    MarkingTranslator() : m_previous(set_translator(this)) {}
    ~MarkingTranslator() override { set_translator(m_previous); }
    MarkingTranslator(const MarkingTranslator&) = delete;
    MarkingTranslator& operator=(const MarkingTranslator&) = delete;

    static constexpr const char* OPEN = "\xe2\x9f\xa6";   // "⟦"
    static constexpr const char* CLOSE = "\xe2\x9f\xa7";  // "⟧"

    std::string text(const char* context, const char* text) const override
    {
        return OPEN + with_context(context) + text + CLOSE;
    }

    std::string plural(const char* context, const char* singular, const char* plural,
                       unsigned long count) const override
    {
        return OPEN + with_context(context) + (count == 1 ? singular : plural) + "#"
               + std::to_string(count) + CLOSE;
    }

    // True when `text` is one translated text as a whole (which may hold
    // others), not English joined to translated pieces.
    static bool marked(const std::string& text)
    {
        const std::string open(OPEN);
        const std::string close(CLOSE);
        return text.size() >= open.size() + close.size() && text.compare(0, open.size(), open) == 0
               && text.compare(text.size() - close.size(), close.size(), close) == 0;
    }

    // What is left of `text` outside its translated texts.
    static std::string unmarked(const std::string& text)
    {
        const std::string open(OPEN);
        const std::string close(CLOSE);
        std::string left;
        int depth = 0;
        for ( std::size_t i = 0; i < text.size(); )
        {
            if ( text.compare(i, open.size(), open) == 0 )
            {
                ++depth;
                i += open.size();
            }
            else if ( depth > 0 && text.compare(i, close.size(), close) == 0 )
            {
                --depth;
                i += close.size();
            }
            else
            {
                if ( depth == 0 )
                    left += text[i];
                ++i;
            }
        }
        return left;
    }

private:
    static std::string with_context(const char* context)
    {
        return *context ? std::string(context) + "|" : std::string();
    }

    const Translator* m_previous;
};
