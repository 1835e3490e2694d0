#include "platform/device_text.h"

std::string device_name_as_utf8(const char* name)
{
    return name ? name : "";
}
