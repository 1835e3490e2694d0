#include "dialogs/dialog_simulate.h"

DialogSimulate::DialogSimulate(wxWindow* parent)
    : dialog_simulate_key(parent)
{
}
