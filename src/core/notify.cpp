/*
 * Routes messages through one global pointer that is borrowed, never deleted here, so a notifier
 * must stay alive while installed.
 */
#include "core/notify.h"

#include <iostream>

namespace
{

Notifier* g_notifier = nullptr;

} // namespace

Notifier* set_notifier(Notifier* notifier)
{
    Notifier* const previous = g_notifier;
    g_notifier = notifier;
    return previous;
}

void notify_user(const std::string& caption, const std::string& text)
{
    if ( g_notifier )
        g_notifier->notify(caption, text);
    else
        std::cerr << caption << ": " << text << '\n';
}
