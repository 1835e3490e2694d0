#pragma once

#include <string>

// How the core tells the user something. The GUI installs a notifier that
// shows a modal message box; without one the message goes to standard error.
class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void notify(const std::string& caption, const std::string& text) = 0;
};

// Installs the process-wide notifier (nullptr restores the default) and
// returns the previous one.
Notifier* set_notifier(Notifier* notifier);

void notify_user(const std::string& caption, const std::string& text);
