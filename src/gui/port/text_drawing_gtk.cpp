#include "gui/port/text_drawing.h"

#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>
#include <deque>
#include <memory>
#include <unordered_map>

namespace
{

struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

struct FontOptionsDestroy
{
    void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
};
using FontOptionsPtr = std::unique_ptr<cairo_font_options_t, FontOptionsDestroy>;

// The texts laid out as wxWidgets lays out each text it draws (a layout of
// the cairo context's, in the font's description and attributes), kept so
// that a text drawn again is not shaped again: a grid's rows repeat a few
// texts, and shaping is most of what drawing one costs.
class LayoutCache
{
public:
    // The layout of the text in the font, ready to be shown on `cr`.
    PangoLayout* layout(cairo_t* cr, const wxFont& font, const wxString& text)
    {
        follow_context(cr);
        Layouts& layouts = layouts_of(font);
        const auto found = layouts.texts.find(text);
        if ( found != layouts.texts.end() )
            return found->second.get();

        // Texts seldom seen (device names, a long map's actions) are not
        // kept for ever.
        if ( layouts.texts.size() >= MAX_TEXTS )
            layouts.texts.clear();
        LayoutPtr layout(pango_layout_new(m_context.get()));
        pango_layout_set_font_description(layout.get(), font.GetNativeFontInfo()->description);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.length()));
        font.GTKSetPangoAttrs(layout.get());
        return layouts.texts.emplace(text, std::move(layout)).first->second.get();
    }

private:
    static constexpr std::size_t MAX_FONTS = 4;
    static constexpr std::size_t MAX_TEXTS = 512;

    struct Layouts
    {
        wxFont font;
        std::unordered_map<wxString, LayoutPtr, wxStringHash, wxStringEqual> texts;
    };

    // Keeps the one Pango context as a new one made for `cr` would be. A
    // change of the font options or of the transformation's scale lays out
    // every text again; a move does not.
    void follow_context(cairo_t* cr)
    {
        cairo_surface_get_font_options(cairo_get_target(cr), m_surface_options.get());
        cairo_get_font_options(cr, m_cr_options.get());
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        const double scale[] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy};

        if ( !m_context )
        {
            m_context.reset(pango_cairo_create_context(cr));
        }
        else if ( !cairo_font_options_equal(m_surface_options.get(), m_last_surface_options.get())
                  || !cairo_font_options_equal(m_cr_options.get(), m_last_cr_options.get())
                  || std::memcmp(scale, m_scale, sizeof scale) != 0 )
        {
            // Pango notices the context's change and lays its layouts out
            // again when they are next shown.
            pango_cairo_update_context(cr, m_context.get());
        }
        else
        {
            return;
        }
        std::swap(m_surface_options, m_last_surface_options);
        std::swap(m_cr_options, m_last_cr_options);
        std::memcpy(m_scale, scale, sizeof scale);
    }

    Layouts& layouts_of(const wxFont& font)
    {
        for ( Layouts& layouts : m_fonts )
        {
            if ( layouts.font.IsSameAs(font) )
                return layouts;
        }
        // A font equal to a kept one but not shared with it lays out as it.
        for ( Layouts& layouts : m_fonts )
        {
            if ( pango_font_description_equal(layouts.font.GetNativeFontInfo()->description,
                                              font.GetNativeFontInfo()->description)
                 && layouts.font.GetUnderlined() == font.GetUnderlined()
                 && layouts.font.GetStrikethrough() == font.GetStrikethrough() )
                return layouts;
        }
        if ( m_fonts.size() >= MAX_FONTS )
            m_fonts.pop_front();
        m_fonts.push_back(Layouts{font, {}});
        return m_fonts.back();
    }

    std::unique_ptr<PangoContext, GObjectUnref> m_context;
    FontOptionsPtr m_surface_options{cairo_font_options_create()};
    FontOptionsPtr m_cr_options{cairo_font_options_create()};
    FontOptionsPtr m_last_surface_options{cairo_font_options_create()};
    FontOptionsPtr m_last_cr_options{cairo_font_options_create()};
    double m_scale[4] = {};
    std::deque<Layouts> m_fonts;
};

LayoutCache& layout_cache()
{
    static LayoutCache cache;
    return cache;
}

} // namespace

namespace
{

// The cairo context to draw the DC's text on directly, if the DC draws
// through one and its text is drawn as the port's graphics context draws
// it: with no background.
cairo_t* direct_context(wxDC& dc)
{
    wxGraphicsContext* const context = dc.GetGraphicsContext();
    if ( !context || !dc.GetFont().IsOk() || !dc.GetTextForeground().IsOk()
         || dc.GetBackgroundMode() != wxBRUSHSTYLE_TRANSPARENT )
        return nullptr;
    return static_cast<cairo_t*>(context->GetNativeContext());
}

// What the graphics context's own drawing of a text does, the layout kept
// rather than made afresh.
void show(cairo_t* cr, PangoLayout* layout, const wxColour& colour, int x, int y)
{
    const cairo_operator_t mode = cairo_get_operator(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_set_operator(cr, mode);
}

} // namespace

void draw_text_unmeasured(wxDC& dc, const wxString& text, int x, int y)
{
    cairo_t* const cr = text.empty() ? nullptr : direct_context(dc);
    if ( cr )
    {
        show(cr, layout_cache().layout(cr, dc.GetFont(), text), dc.GetTextForeground(), x, y);
        return;
    }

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

void draw_text_clipped(wxDC& dc, const wxString& text, int x, int y, const wxRect& clip)
{
    cairo_t* const cr = text.empty() ? nullptr : direct_context(dc);
    if ( cr )
    {
        PangoLayout* const layout = layout_cache().layout(cr, dc.GetFont(), text);
        PangoRectangle ink;
        pango_layout_get_pixel_extents(layout, &ink, nullptr);
        // A pixel to spare around the glyphs' outlines, for their edges'
        // smoothing.
        const wxRect drawn(x + ink.x - 1, y + ink.y - 1, ink.width + 2, ink.height + 2);
        if ( ink.width <= 0 || clip.Contains(drawn) )
        {
            show(cr, layout, dc.GetTextForeground(), x, y);
            return;
        }
    }
    wxDCClipper clipper(dc, clip);
    draw_text_unmeasured(dc, text, x, y);
}
