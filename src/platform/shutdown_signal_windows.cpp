#include "platform/shutdown_signal.h"

// A windowed program gets no console control events; the session's end
// reaches it as window messages, which wxWidgets turns into close events.

void catch_shutdown_signals() {}

int shutdown_signal()
{
    return 0;
}

void end_by_shutdown_signal() {}
