#include "gui/port/accessibility.h"

#include <wx/control.h>
#include <wx/stattext.h>
#include <wx/weakref.h>
#include <wx/window.h>

#if !wxUSE_ACCESSIBILITY
#error "wxWidgets must be built with --enable-accessibility for screen readers to hear Tonvik"
#endif
#include <wx/access.h>

#include <oleacc.h>
#include <windows.h>

#include <optional>

namespace
{

// What a screen reader is told of one window through MSAA. wxWidgets hands
// it out for the window's WM_GETOBJECT; whatever it leaves unanswered (role,
// state, place, a name not set here) Windows' own object for the window
// answers, as for any other control.
class WindowAccessible : public wxAccessible
{
public:
    explicit WindowAccessible(wxWindow* window) : wxAccessible(window) {}

    std::optional<wxString> name;
    std::optional<wxString> description;
    // Followed rather than copied, so that the name keeps up with its text;
    // weak, as the label may be destroyed first.
    wxWeakRef<wxWindow> label;

    wxAccStatus GetName(int child, wxString* text) override
    {
        if ( child != wxACC_SELF )
            return wxACC_NOT_IMPLEMENTED;
        if ( name )
            *text = *name;
        else if ( label )
            *text = wxControl::RemoveMnemonics(label->GetLabel());
        else
            return wxACC_NOT_IMPLEMENTED;
        return wxACC_OK;
    }

    wxAccStatus GetDescription(int child, wxString* text) override
    {
        if ( child != wxACC_SELF || !description )
            return wxACC_NOT_IMPLEMENTED;
        *text = *description;
        return wxACC_OK;
    }

    // A static text's name is normally its text; one named otherwise (after
    // its label) still gives that text, as its value.
    wxAccStatus GetValue(int child, wxString* text) override
    {
        auto* static_text = dynamic_cast<wxStaticText*>(GetWindow());
        if ( child != wxACC_SELF || !(name || label) || !static_text )
            return wxACC_NOT_IMPLEMENTED;
        *text = static_text->GetLabelText();
        return wxACC_OK;
    }
};

WindowAccessible& accessible_of(wxWindow& window)
{
    if ( auto* accessible = dynamic_cast<WindowAccessible*>(window.GetAccessible()) )
        return *accessible;
    auto* accessible = new WindowAccessible(&window);
    window.SetAccessible(accessible);  // the window owns it from here
    return *accessible;
}

// Stores `text` and, when it differs, raises the WinEvent on which screen
// readers read the focused object's new name or description (wxWidgets
// sends it at idle time, once the change is whole).
void change(std::optional<wxString>& stored, const wxString& text, wxWindow& window, int event)
{
    if ( stored == text )
        return;
    stored = text;
    wxAccessible::NotifyEvent(event, &window, wxOBJID_CLIENT, wxACC_SELF);
}

using Getter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);

// Reads what a screen reader reads: asks Windows for the window's object as
// any MSAA client does, through WM_GETOBJECT. (__uuidof, as MinGW's oleacc
// import library has an IID_IAccessible of its own, a stub that is no GUID.)
wxString read(wxWindow& window, Getter get)
{
    IAccessible* object = nullptr;
    if ( FAILED(AccessibleObjectFromWindow(static_cast<HWND>(window.GetHWND()), OBJID_CLIENT,
                                           __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&object)))
         || !object )
        return wxString();
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    wxString result;
    if ( SUCCEEDED((object->*get)(self, &text)) && text )
        result = wxString(text, SysStringLen(text));
    SysFreeString(text);
    object->Release();
    return result;
}

} // namespace

namespace accessibility
{

bool supported()
{
    return true;
}

void set_name(wxWindow& window, const wxString& name)
{
    change(accessible_of(window).name, name, window, wxACC_EVENT_OBJECT_NAMECHANGE);
}

void set_description(wxWindow& window, const wxString& description)
{
    change(accessible_of(window).description, description, window,
           wxACC_EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void set_label_for(wxWindow& label, wxWindow& control)
{
    // Windows' own object would guess the name from the static text before
    // the control, which holds only for an edit field right after its label.
    accessible_of(control).label = &label;
}

wxString name(wxWindow& window)
{
    return read(window, &IAccessible::get_accName);
}

wxString description(wxWindow& window)
{
    return read(window, &IAccessible::get_accDescription);
}

} // namespace accessibility
