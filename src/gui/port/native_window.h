#pragma once

class wxTopLevelWindow;

// What a top-level window needs from the platform before it is first shown.
// One implementation per port; ports that need nothing do nothing.
namespace native_window
{

// Call before the first Show().
void prepare_first_show(wxTopLevelWindow& window);

} // namespace native_window
