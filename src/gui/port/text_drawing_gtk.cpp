#include "gui/port/text_drawing.h"

#include <wx/dc.h>
#include <wx/graphics.h>

void draw_text_unmeasured(wxDC& dc, const wxString& text, int x, int y)
{
    wxGraphicsContext* const context = dc.GetGraphicsContext();
    if ( !context || text.empty() )
    {
        dc.DrawText(text, x, y);
        return;
    }
    const wxCompositionMode mode = context->GetCompositionMode();
    context->SetCompositionMode(wxCOMPOSITION_OVER);
    if ( dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT )
        context->DrawText(text, x, y);
    else
        context->DrawText(text, x, y, context->CreateBrush(wxBrush(dc.GetTextBackground())));
    context->SetCompositionMode(mode);
}
