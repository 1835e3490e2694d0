#include "gui/port/native_window.h"

namespace native_window
{

void prepare_first_show(wxTopLevelWindow&) {}

} // namespace native_window
