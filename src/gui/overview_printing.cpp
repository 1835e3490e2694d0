/*
 * Prints and previews an Overview through the wxWidgets printing classes. OverviewPrinter keeps
 * the page settings and hands a copy to each OverviewPrintout, which does the layout. The toolkit
 * first has the printout prepare: fonts are measured, then column edges, then the rows are split
 * into pages. After that each page is drawn from the top down, every part returning the y where
 * the next one starts. The heights given to the page split and the steps taken while drawing must
 * stay equal, or rows would run into the footer.
 */
#include "gui/overview_printing.h"

#include <wx/frame.h>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcprint.h>
#include <wx/printdlg.h>
#include <wx/translation.h>

#include <algorithm>

namespace
{

const wxColour HEADER_BACKGROUND(0xE8, 0xE8, 0xE8);
const wxColour LINES(0x99, 0x99, 0x99);

wxString utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// Takes red from the high byte: 0x336699 gives 0x33, 0x66 and 0x99. Bits above the lowest 24 are
// dropped.
wxColour colour_of(unsigned long rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A cell holds one line: a name read from a file may hold line breaks.
wxString one_line(wxString text)
{
    // Each character is exchanged for one space, so "\r\n" leaves two. The text is a copy; the
    // caller's stays as it was.
    for ( wxString::iterator it = text.begin(); it != text.end(); ++it )
    {
        if ( *it == '\r' || *it == '\n' || *it == '\t' )
            *it = ' ';
    }
    return text;
}

// Millimetres on every side where the page set-up names none.
constexpr int DEFAULT_MARGIN = 15;

} // namespace

struct OverviewPrinter::Settings
{
    // Holds the margins and, inside it, the wxPrintData, so this one object serves set-up, preview
    // and print.
    wxPageSetupDialogData setup;
};

OverviewPrinter::OverviewPrinter() : m_settings(std::make_unique<Settings>())
{
    m_settings->setup.SetMarginTopLeft(wxPoint(DEFAULT_MARGIN, DEFAULT_MARGIN));
    m_settings->setup.SetMarginBottomRight(wxPoint(DEFAULT_MARGIN, DEFAULT_MARGIN));
}

// Defined here, where Settings is complete, as the unique_ptr needs in order to delete it.
OverviewPrinter::~OverviewPrinter() = default;

void OverviewPrinter::page_setup(wxWindow* parent)
{
    // The dialog edits its own copy of the data, so a cancel leaves the kept settings alone.
    wxPageSetupDialog dialog(parent, &m_settings->setup);
    if ( dialog.ShowModal() == wxID_OK )
        m_settings->setup = dialog.GetPageSetupData();
}

bool OverviewPrinter::print(wxWindow* parent, const Overview& overview, wxString& problem)
{
    wxPrintDialogData data(m_settings->setup.GetPrintData());
    wxPrinter printer(&data);
    // The printer does not take over the printout, so it can live on the stack for the length of
    // the call.
    OverviewPrintout printout(std::make_shared<const Overview>(overview), m_settings->setup);
    if ( printer.Print(parent, &printout, true) )
    {
        // The printer and its settings chosen in the dialog, for the next
        // time; some toolkits keep them in their own form only.
        wxPrintData chosen = printer.GetPrintDialogData().GetPrintData();
        chosen.ConvertFromNative();
        m_settings->setup.SetPrintData(chosen);
        return true;
    }
    // A cancel also ends here, and leaves `problem` as the caller passed it.
    if ( wxPrinter::GetLastError() == wxPRINTER_ERROR )
        problem = _("The printer or the print system reported an error.");
    return false;
}

wxFrame* OverviewPrinter::preview(wxWindow* parent, const Overview& overview, wxString& problem)
{
    // One printout for the preview, one for printing from it.
    const auto shared = std::make_shared<const Overview>(overview);
    wxPrintDialogData data(m_settings->setup.GetPrintData());
    // The preview owns both printouts and deletes them with itself; they share the one copy of the
    // overview.
    auto* preview = new wxPrintPreview(new OverviewPrintout(shared, m_settings->setup),
                                       new OverviewPrintout(shared, m_settings->setup), &data);
    if ( !preview->IsOk() )
    {
        // No frame has taken the preview over yet, so it is deleted here, before the reason is
        // looked for.
        delete preview;
        // Windows lays the pages out for a printer, and has none to ask.
        if ( !wxPrinterDC(data.GetPrintData()).IsOk() )
            problem = _("No printer is set up on this computer: the preview lays out the pages "
                        "for one.");
        else
            problem = _("The print system could not prepare the pages.");
        return nullptr;
    }
    // From here the frame owns the preview. Initialize() builds its canvas and control bar, and so
    // comes before Show().
    auto* frame = new wxPreviewFrame(preview, parent, _("Print Preview"), wxDefaultPosition,
                                     wxSize(800, 900));
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show();
    return frame;
}

// The overview must not be null. The base class is initialised first, so the map's name is read
// before the pointer is moved into its member.
OverviewPrintout::OverviewPrintout(std::shared_ptr<const Overview> overview,
                                   const wxPageSetupDialogData& setup)
    : wxPrintout(utf8(overview->map_name)),
      m_overview(std::move(overview)),
      m_setup(setup),
      m_title_font(wxFontInfo(16).Family(wxFONTFAMILY_SWISS).Bold()),
      m_heading_font(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Bold()),
      m_body_font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)),
      m_header_font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS).Bold())
{
}

// Run for the preparation and again for each page, because a page may be drawn on another DC,
// which needs the mapping set anew.
void OverviewPrintout::measure()
{
    wxDC& dc = *GetDC();
    // Logical units are the screen's pixels, so the fonts' sizes are those
    // of the screen on any printer.
    MapScreenSizeToPageMargins(m_setup);
    const wxRect area = GetLogicalPageMarginsRect(m_setup);

    dc.SetFont(m_body_font);
    m_line = dc.GetCharHeight();
    // Half a line of air in each row: a line of 12 gives a row of 18 and, below, a footer of 24.
    const int row = m_line + m_line / 2;
    dc.SetFont(m_title_font);
    const int title = dc.GetCharHeight();
    dc.SetFont(m_heading_font);
    const int heading = dc.GetCharHeight();

    m_footer = 2 * m_line;
    // The footer's height is taken off the bottom. At least 1 is left, even when the margins leave
    // no room.
    m_body = wxRect(area.x, area.y, area.width, std::max(area.height - m_footer, 1));
    const int summary_lines = m_overview->any_unknown_action ? 3 : 2;
    // These sums mirror the drawing: draw_summary() uses the title, two or three lines and half a
    // line of gap, and draw_run() uses one line of gap above its heading. With a title of 20 and a
    // line of 12 the summary takes 50, or 62 with the note on unknown actions. A change there
    // needs the same change here.
    m_heights = {m_body.height, title + summary_lines * m_line + m_line / 2,
                 heading + m_line, row, row};
}

void OverviewPrintout::measure_columns()
{
    // The first four columns as wide as their widest text, the header's
    // included; the action and "Also on" share the rest. Measured once for
    // all pages: a large map has many rows.
    wxDC& dc = *GetDC();
    const OverviewTexts& texts = m_overview->texts;
    const int pad = std::max(m_line / 4, 1);
    std::vector<int> widths;
    dc.SetFont(m_header_font);
    // The order of these four names must match that of the cells below and in draw_row(), since a
    // width is found by its index alone.
    for ( const std::string& name : {texts.type, texts.key, texts.note_name, texts.message} )
        widths.push_back(dc.GetTextExtent(utf8(name)).x);
    dc.SetFont(m_body_font);
    for ( const OverviewChannel& channel : m_overview->channels )
    {
        for ( const OverviewRow& row : channel.rows )
        {
            const std::string* cells[] = {&row.type, &row.key, &row.note_name, &row.message};
            for ( std::size_t i = 0; i < widths.size(); ++i )
                widths[i] = std::max(widths[i], dc.GetTextExtent(utf8(*cells[i])).x);
        }
    }
    // Six columns have seven edges. With the left edge at 100, a text 40 wide and a pad of 3, the
    // next edge is 149; draw_row() takes a pad off each side, which leaves 43 for the 40. Edges
    // stop at the body's right side, so on a narrow page the later columns shrink, down to
    // nothing.
    m_columns.assign(1, m_body.x);
    for ( int width : widths )
        m_columns.push_back(std::min(m_columns.back() + width + 3 * pad, m_body.GetRight()));
    // What is left is halved between the action and "Also on".
    m_columns.push_back((m_columns.back() + m_body.GetRight()) / 2);
    m_columns.push_back(m_body.GetRight());
}

// The order matters: the columns need the line height and body from measure(), and the page split
// needs the heights. Pages and columns are made here and nowhere else.
void OverviewPrintout::OnPreparePrinting()
{
    measure();
    measure_columns();
    std::vector<std::size_t> rows;
    for ( const OverviewChannel& channel : m_overview->channels )
        rows.push_back(channel.rows.size());
    m_pages = paginate_overview(rows, m_heights);
}

bool OverviewPrintout::HasPage(int page)
{
    // Pages count from 1. Before the preparation there are none, so no number is accepted.
    return page >= 1 && page <= static_cast<int>(m_pages.size());
}

void OverviewPrintout::GetPageInfo(int* min_page, int* max_page, int* from_page, int* to_page)
{
    const int count = static_cast<int>(m_pages.size());
    *min_page = 1;
    *max_page = count;
    *from_page = 1;
    *to_page = count;
}

bool OverviewPrintout::OnPrintPage(int number)
{
    // False tells the toolkit to stop the job.
    if ( !HasPage(number) )
        return false;
    wxDC& dc = *GetDC();
    // Sets up this page's DC. The columns and the page split stay those of the preparation, so
    // they rely on the logical page keeping its size.
    measure();
    // What is recorded covers one page, so the page before is dropped.
    m_drawn.clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);

    const OverviewPage& page = m_pages[number - 1];
    int top = m_body.y;
    if ( page.summary )
        top = draw_summary(dc, top);
    for ( const OverviewPageRun& run : page.runs )
        top = draw_run(dc, run, top);
    draw_footer(dc, number);
    return true;
}

// Measures with the font the DC has at the moment, so callers set theirs first. Words too wide for
// the cell are cut with an ellipsis, and it is the cut text that is recorded. The text is centred
// vertically: 12 high in a cell of 18 starts 3 below its top.
void OverviewPrintout::text(wxDC& dc, const wxString& words, const wxRect& cell, int align)
{
    const wxString shown = wxControl::Ellipsize(one_line(words), dc, wxELLIPSIZE_END, cell.width);
    const wxSize size = dc.GetTextExtent(shown);
    int x = cell.x;
    if ( align == wxALIGN_RIGHT )
        x = cell.GetRight() - size.x;
    const int y = cell.y + (cell.height - size.y) / 2;
    dc.DrawText(shown, x, y);
    m_drawn.push_back({shown, wxRect(wxPoint(x, y), size)});
}

int OverviewPrintout::draw_summary(wxDC& dc, int top)
{
    const Overview& overview = *m_overview;
    const OverviewTexts& texts = overview.texts;
    dc.SetFont(m_title_font);
    const int title = dc.GetCharHeight();
    text(dc, utf8(overview.map_name), wxRect(m_body.x, top, m_body.width, title));
    top += title;

    dc.SetFont(m_body_font);
    text(dc, utf8(texts.title + " \xc2\xb7 " + overview.date), wxRect(m_body.x, top, m_body.width, m_line));
    top += m_line;
    std::string counts;
    // Three spaces part the counts, with none before the first: "A 3   B 5".
    for ( const OverviewCount& count : overview.counts )
        counts += (counts.empty() ? "" : "   ") + count.label + " " + std::to_string(count.count);
    text(dc, utf8(counts), wxRect(m_body.x, top, m_body.width, m_line));
    top += m_line;
    // Must hang on the same flag as the line count in measure().
    if ( overview.any_unknown_action )
    {
        text(dc, utf8(texts.unknown_note), wxRect(m_body.x, top, m_body.width, m_line));
        top += m_line;
    }
    return top + m_line / 2;
}

int OverviewPrintout::draw_run(wxDC& dc, const OverviewPageRun& run, int top)
{
    const OverviewChannel& channel = m_overview->channels[run.channel];
    const OverviewTexts& texts = m_overview->texts;
    top += m_line;
    dc.SetFont(m_heading_font);
    // The kept height includes the gap above, which `top` has already passed.
    const int heading = m_heights.heading - m_line;
    text(dc, utf8(run.continued ? channel.continued : channel.heading),
         wxRect(m_body.x, top, m_body.width, heading));
    top += heading;

    dc.SetFont(m_header_font);
    draw_row(dc,
             {utf8(texts.type), utf8(texts.key), utf8(texts.note_name), utf8(texts.message),
              utf8(texts.action), utf8(texts.also_on)},
             top, m_heights.header, HEADER_BACKGROUND, true);
    top += m_heights.header;

    dc.SetFont(m_body_font);
    // A run is a slice of the channel's rows: first_row 10 with 5 rows draws 10 to 14. A channel
    // split over pages goes on from there in another run.
    for ( std::size_t i = run.first_row; i < run.first_row + run.rows; ++i )
    {
        const OverviewRow& row = channel.rows[i];
        // A long action is cut short before its mark, which stays.
        wxString action = utf8(row.action);
        if ( row.unknown_action )
        {
            const wxString mark = " " + utf8(texts.unknown_mark);
            // With a pad's slack: the two parts' widths need not add up to
            // the width of the whole.
            const int pad = std::max(m_line / 4, 1);
            // draw_row() leaves the cell's width less two pads; the third is the slack. For a
            // column 100 wide, a pad of 3 and a mark of 20, the action gets 71, and 91 in all fits
            // the 94 there, so text() does not cut the mark off.
            const int room = m_columns[5] - m_columns[4] - 3 * pad - dc.GetTextExtent(mark).x;
            // Line breaks go first, since Ellipsize() would cut each line by itself. The room is
            // kept from going below zero in a narrow column.
            action = wxControl::Ellipsize(one_line(action), dc, wxELLIPSIZE_END,
                                          std::max(room, 0)) + mark;
        }
        draw_row(dc,
                 {utf8(row.type), utf8(row.key), utf8(row.note_name), utf8(row.message),
                  action, utf8(row.also_on)},
                 top, m_heights.row, colour_of(overview_kind_colour(row.object_type)), false);
        top += m_heights.row;
    }
    return top;
}

// Needs one more edge in m_columns than there are cells, as each cell reads the edge after its
// own.
void OverviewPrintout::draw_row(wxDC& dc, const std::vector<wxString>& cells, int top,
                                int height, const wxColour& background, bool /* header */)
{
    const int pad = std::max(m_line / 4, 1);
    dc.SetPen(wxPen(LINES));
    dc.SetBrush(wxBrush(background));
    // One unit higher than the row, so that its bottom border falls on the next row's top border:
    // a row at 100 with height 18 ends on 118, where the next begins.
    dc.DrawRectangle(m_body.x, top, m_body.width, height + 1);
    for ( std::size_t i = 0; i < cells.size(); ++i )
    {
        // The rectangle has drawn the first column's left edge already.
        if ( i > 0 )
            dc.DrawLine(m_columns[i], top, m_columns[i], top + height);
        // An empty cell keeps its dividing line but records no text.
        if ( cells[i].empty() )
            continue;
        text(dc, cells[i],
             wxRect(m_columns[i] + pad, top, m_columns[i + 1] - m_columns[i] - 2 * pad, height));
    }
}

void OverviewPrintout::draw_footer(wxDC& dc, int page)
{
    dc.SetFont(m_body_font);
    // The line lies half a line below the body. With a line of 12 the footer's text ends 21 below
    // the body, inside the 24 that measure() set aside.
    const int top = m_body.GetBottom() + 1 + m_line / 2;
    dc.SetPen(wxPen(LINES));
    dc.DrawLine(m_body.x, top, m_body.GetRight(), top);
    const wxString number = utf8(fill_pattern(
        m_overview->texts.page, {std::to_string(page), std::to_string(m_pages.size())}));
    // Measured before the map's name is drawn, so that a long name is cut a line's height short of
    // the page number.
    const int number_width = dc.GetTextExtent(number).x;
    text(dc, utf8(m_overview->map_name),
         wxRect(m_body.x, top + m_line / 4, m_body.width - number_width - m_line, m_line));
    text(dc, number, wxRect(m_body.x, top + m_line / 4, m_body.width, m_line), wxALIGN_RIGHT);
}

