#pragma once

#include <array>
#include <cstdint>
#include <functional>

class wxDC;
class wxRect;
class wxString;

// Draws the text as wxDC::DrawText() does, but where the DC draws through a
// graphics context, without the measuring of the text that DrawText() does
// for the DC's bounding box (nothing reads that box, and measuring a text
// costs about what drawing it does), and, where the port can, from the text
// as it was laid out when last drawn in the same font.
void draw_text_unmeasured(wxDC& dc, const wxString& text, int x, int y);

// Draws the text as draw_text_unmeasured() does, clipped to `clip`; where the
// port can tell that the text lies inside it, without setting the clip,
// which costs about what drawing a short text does.
void draw_text_clipped(wxDC& dc, const wxString& text, int x, int y, const wxRect& clip);

// Names a drawing kept by draw_kept(): all that its pixels depend on.
using KeptDrawingKey = std::array<std::uint32_t, 8>;

// Draws what `draw` draws in `rect` (and returns what it returns), from a
// copy of its pixels kept under `key` where the port can keep one: `draw`
// must draw over what is there, no further than two pixels outside the
// rectangle, and a key must always stand for the same pixels wherever the
// rectangle is. `draw` gets the DC to draw on and the rectangle.
wxRect draw_kept(wxDC& dc, const wxRect& rect, const KeptDrawingKey& key,
                 const std::function<wxRect(wxDC& dc, const wxRect& rect)>& draw);
