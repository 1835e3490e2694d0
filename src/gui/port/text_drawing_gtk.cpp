#include "gui/port/text_drawing.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>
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

namespace
{

struct SurfaceDestroy
{
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

// Drawings kept as surfaces of the kind they are shown on, with no
// background: shown over another, their pixels come out as drawing them
// there does.
class KeptDrawings
{
public:
    struct Drawing
    {
        KeptDrawingKey key;
        cairo_surface_type_t type;
        std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface;
        // What the drawing returned, from the rectangle's corner.
        wxRect result;
    };

    Drawing* find(const KeptDrawingKey& key, cairo_surface_type_t type)
    {
        for ( Drawing& drawing : m_drawings )
        {
            if ( drawing.key == key && drawing.type == type )
                return &drawing;
        }
        return nullptr;
    }

    Drawing& keep(Drawing drawing)
    {
        if ( m_drawings.size() >= MAX_DRAWINGS )
            m_drawings.pop_front();
        m_drawings.push_back(std::move(drawing));
        return m_drawings.back();
    }

private:
    // A grid's row labels share one border, its column labels one a width.
    static constexpr std::size_t MAX_DRAWINGS = 32;

    std::deque<Drawing> m_drawings;
};

KeptDrawings& kept_drawings()
{
    static KeptDrawings drawings;
    return drawings;
}

// How far outside its rectangle a kept drawing may draw: the toolkit's
// label borders end a pixel beyond theirs.
constexpr int KEPT_MARGIN = 2;

// Whether the context draws in whole device pixels, only moved: a kept
// drawing is shown there as it was drawn.
bool moves_only(cairo_t* cr)
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0
           && matrix.x0 == std::floor(matrix.x0) && matrix.y0 == std::floor(matrix.y0);
}

} // namespace

wxRect draw_kept(wxDC& dc, const wxRect& rect, const KeptDrawingKey& key,
                 const std::function<wxRect(wxDC& dc, const wxRect& rect)>& draw)
{
    wxGraphicsContext* const context = dc.GetGraphicsContext();
    cairo_t* const cr = context ? static_cast<cairo_t*>(context->GetNativeContext()) : nullptr;
    if ( !cr || rect.IsEmpty() || !moves_only(cr) )
        return draw(dc, rect);

    cairo_surface_t* const target = cairo_get_target(cr);
    const cairo_surface_type_t type = cairo_surface_get_type(target);
    KeptDrawings::Drawing* drawing = kept_drawings().find(key, type);
    if ( !drawing )
    {
        std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
            cairo_surface_create_similar(target, CAIRO_CONTENT_COLOR_ALPHA,
                                         rect.width + 2 * KEPT_MARGIN,
                                         rect.height + 2 * KEPT_MARGIN));
        wxRect result;
        {
            cairo_t* const surface_cr = cairo_create(surface.get());
            wxGraphicsContext* const surface_context = wxGraphicsContext::CreateFromNative(surface_cr);
            cairo_destroy(surface_cr);
            // Lines fall on the same pixels as on the DC's own context.
            surface_context->EnableOffset(context->OffsetEnabled());
            surface_context->SetAntialiasMode(context->GetAntialiasMode());
            wxGCDC surface_dc(surface_context);
            result = draw(surface_dc, wxRect(wxPoint(KEPT_MARGIN, KEPT_MARGIN), rect.GetSize()));
            result.Offset(-KEPT_MARGIN, -KEPT_MARGIN);
        }
        cairo_surface_flush(surface.get());
        drawing = &kept_drawings().keep({key, type, std::move(surface), result});
    }

    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, drawing->surface.get(), rect.x - KEPT_MARGIN, rect.y - KEPT_MARGIN);
    cairo_rectangle(cr, rect.x - KEPT_MARGIN, rect.y - KEPT_MARGIN, rect.width + 2 * KEPT_MARGIN,
                    rect.height + 2 * KEPT_MARGIN);
    cairo_fill(cr);
    cairo_restore(cr);
    wxRect result = drawing->result;
    result.Offset(rect.GetPosition());
    return result;
}
