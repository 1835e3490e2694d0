#include "gui/port/text_drawing.h"

#include <wx/dc.h>
#include <wx/gdicmn.h>

// Without graphics contexts in the port's build, the DC's own drawing.
void draw_text_unmeasured(wxDC& dc, const wxString& text, int x, int y)
{
    dc.DrawText(text, x, y);
}

void draw_text_clipped(wxDC& dc, const wxString& text, int x, int y, const wxRect& clip)
{
    wxDCClipper clipper(dc, clip);
    dc.DrawText(text, x, y);
}

wxRect draw_kept(wxDC& dc, const wxRect& rect, const KeptDrawingKey&,
                 const std::function<wxRect(wxDC& dc, const wxRect& rect)>& draw)
{
    return draw(dc, rect);
}
