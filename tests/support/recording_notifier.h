/*
 * Keeps notifications in order of arrival, so that a test can check them instead of having them
 * shown.
 */
#pragma once

#include "core/notify.h"

#include <string>
#include <vector>

// Installs itself as the notifier for its lifetime and records every message.
class RecordingNotifier : public Notifier
{
public:
    struct Message
    {
        std::string caption;
        std::string text;
    };

    RecordingNotifier() : m_previous(set_notifier(this)) {}
    // Puts back the notifier found at construction, so nested recorders must end in reverse order.
    ~RecordingNotifier() override { set_notifier(m_previous); }

    RecordingNotifier(const RecordingNotifier&) = delete;
    RecordingNotifier& operator=(const RecordingNotifier&) = delete;

    void notify(const std::string& caption, const std::string& text) override
    {
        messages.push_back({caption, text});
    }

    std::vector<Message> messages;

private:
    Notifier* m_previous;
};
