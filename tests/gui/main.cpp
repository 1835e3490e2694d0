#include "gui_test.h"
#include "core/actions.h"
#include "support/temporary_folder.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

namespace
{

// Answers any modal dialog that no wxTEST_DIALOG expected, so that a wrong
// dialog fails the test instead of waiting for a person.
class UnexpectedDialogHook : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if ( dialog == RealModalDialogBase::running() )
            return wxID_NONE;
        wxString what = dialog->GetTitle();
        if ( auto* box = dynamic_cast<wxMessageDialog*>(dialog) )
            what = box->GetCaption() + ": " + box->GetMessage();
        ADD_FAILURE() << "unexpected modal dialog: " << what.utf8_string();
        return wxID_CANCEL;
    }

    void Exit(wxDialog* /* dialog */) override {}
};

// Tests run without a person, so a wx assertion must fail the test rather
// than show an assert dialog.
void fail_on_assert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << ": "
        << message.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    wxApp::SetInstance(new wxApp);
    if ( !wxEntryStart(argc, argv) )
        return 1;
    wxTheApp->CallOnInit();
    wxSetAssertHandler(fail_on_assert);
    prepare_actions();

    // The windows keep their recent maps in the settings: those of a folder
    // of the run's own, never the settings of whoever runs the tests.
    const TemporaryFolder settings_home;
    wxSetEnv("XDG_CONFIG_HOME", settings_home.path());

    int status = 0;
    {
        // The tests run outside any main loop. wxMSW's wxYield() dispatches
        // the system's messages, real input among them, only through an
        // active loop; GTK's does it either way.
        wxEventLoopGuarantor loop;
        UnexpectedDialogHook fallback;
        fallback.Register();
        status = RUN_ALL_TESTS();
        fallback.Unregister();
    }

    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
