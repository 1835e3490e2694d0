/*
 * Passes the text's bytes on unchanged; null becomes an empty string.
 */
#include "platform/device_text.h"

std::string portmidi_text_as_utf8(const char* name)
{
    return name ? name : "";
}
