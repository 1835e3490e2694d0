#pragma once

#include "core/overview.h"
#include "core/overview_pages.h"

#include <wx/print.h>

#include <memory>
#include <vector>

class wxFrame;
class wxWindow;

// Printing the map's overview: the page set-up and the printer's settings
// kept for the session, the print dialog and the preview window.
class OverviewPrinter
{
public:
    OverviewPrinter();
    ~OverviewPrinter();
    OverviewPrinter(const OverviewPrinter&) = delete;
    OverviewPrinter& operator=(const OverviewPrinter&) = delete;

    // The toolkit's page set-up dialog; what it sets is kept for the
    // session.
    void page_setup(wxWindow* parent);
    // The print dialog, then the pages. False when the user cancelled;
    // false with `problem` set when printing failed.
    bool print(wxWindow* parent, const Overview& overview, wxString& problem);
    // The preview window, shown, or nullptr with `problem` set.
    wxFrame* preview(wxWindow* parent, const Overview& overview, wxString& problem);

private:
    struct Settings;
    std::unique_ptr<Settings> m_settings;
};

#include <wx/cmndata.h>

// The overview laid out in pages: each page's rows come from
// paginate_overview() for the heights the page's device gives its fonts.
// Every text it draws is recorded with where it went, for tests to read.
class OverviewPrintout : public wxPrintout
{
public:
    OverviewPrintout(std::shared_ptr<const Overview> overview, const wxPageSetupDialogData& setup);

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* min_page, int* max_page, int* from_page, int* to_page) override;
    bool OnPrintPage(int page) override;

    struct Drawn
    {
        wxString text;
        wxRect rect;  // in the page's logical units
    };
    // What the last page printed holds, in the order it was drawn.
    const std::vector<Drawn>& drawn() const { return m_drawn; }
    const std::vector<OverviewPage>& pages() const { return m_pages; }
    const OverviewPageHeights& heights() const { return m_heights; }
    // Where the rows may go on a page, above the footer.
    const wxRect& body() const { return m_body; }

private:
    // Maps the device to the page inside the margins and sets the sizes of
    // the parts from the fonts there; then the columns' edges.
    void measure();
    void measure_columns();
    void text(wxDC& dc, const wxString& text, const wxRect& cell, int align = wxALIGN_LEFT);
    int draw_summary(wxDC& dc, int top);
    int draw_run(wxDC& dc, const OverviewPageRun& run, int top);
    void draw_row(wxDC& dc, const std::vector<wxString>& cells, int top, int height,
                  const wxColour& background, bool header);
    void draw_footer(wxDC& dc, int page);

    std::shared_ptr<const Overview> m_overview;
    wxPageSetupDialogData m_setup;
    wxFont m_title_font;
    wxFont m_heading_font;
    wxFont m_body_font;
    wxFont m_header_font;
    OverviewPageHeights m_heights;
    wxRect m_body;
    int m_line = 0;
    int m_footer = 0;
    std::vector<int> m_columns;  // left edges, and the right edge last
    std::vector<OverviewPage> m_pages;
    std::vector<Drawn> m_drawn;
};
