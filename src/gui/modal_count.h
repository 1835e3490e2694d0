#pragma once

#include <wx/modalhook.h>

// Counts the modal dialogs open in the program while it lives. A dialog
// works on the map as it was when it opened: what would replace the map
// waits for none to be open.
class ModalDialogCount : public wxModalDialogHook
{
public:
    ModalDialogCount() { Register(); }
    ~ModalDialogCount() override { Unregister(); }

    bool any() const { return m_open > 0; }

protected:
    // Only the dialogs that are shown come here and leave: one that an
    // earlier hook answers is neither.
    int Enter(wxDialog*) override
    {
        ++m_open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { --m_open; }

private:
    int m_open = 0;
};
