/*
 * Each hook is a no-op or a fixed answer: start_problem() gives one translated sentence whatever
 * the cause, and cancelling leaves a dialog running.
 */
#include "gui/port/native_window.h"

#include "core/translate.h"

namespace native_window
{

std::string start_problem()
{
    return translate("the windows cannot be made");
}

void prepare_first_show(wxTopLevelWindow&) {}

void cancel_native_dialog(wxDialog&) {}

bool can_cancel_native_dialogs()
{
    return false;
}

bool showing_redraws_parent()
{
    return false;
}

void theme_draws_background(wxWindow&) {}

} // namespace native_window
