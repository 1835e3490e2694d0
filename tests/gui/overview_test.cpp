/*
 * Drives the overview export, its printout, the page setup and the preview, and checks both what
 * comes out and that the map behind it stays as it was. The export tests queue a path in the
 * scripted chooser, fire the menu item and read the file back with the support parsers. The
 * printout tests need no window: they build an overview, let a bitmap stand in for the paper, and
 * read the texts the printout recorded for the page last printed. A page has to be printed before
 * its texts can be looked at, and the layout has to be prepared before page counts or heights mean
 * anything. The window tests at the end go through the dialogs, the preview frame and real key
 * strokes.
 */
#include "document_test.h"

#include "core/overview.h"
#include "gui/overview_printing.h"
#include "support/overview_files.h"
#include "support/temporary_folder.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/image.h>
#include <wx/platinfo.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <set>

namespace
{

// Counts what the document tells its views.
class ChangeCounter : public MapDocumentListener
{
public:
    explicit ChangeCounter(MapDocument& document) : m_document(document)
    {
        // Registration lasts as long as the counter does, so the document has to outlive it: the
        // destructor calls back into the same document through the reference.
        m_document.add_listener(*this);
    }
    ~ChangeCounter() { m_document.remove_listener(*this); }

    void map_changed(const MapChange&) override { ++changes; }

    int changes = 0;

private:
    MapDocument& m_document;
};

// Everything a map's saved state is made of, comparable at once.
struct MapState
{
    // One string for each row, key and action together, in the document's order. A row added,
    // dropped, moved or changed therefore makes two states differ.
    std::vector<std::string> entries;
    std::string filename;
    bool over_write;
    bool modified;
    bool can_undo;
    std::string undo_name;
    int selected;

    // Copies the values out instead of keeping the document, so a state taken before a command can
    // still be compared after it.
    explicit MapState(const MapDocument& document)
        : filename(document.filename()),
          over_write(document.over_write()),
          modified(document.modified()),
          can_undo(document.can_undo()),
          undo_name(document.undo_name()),
          selected(document.selected_mkey())
    {
        for ( int row = 0; row < document.size(); ++row )
            entries.push_back(key_text(document.entry(row)) + " " + document.entry(row).action);
    }

    bool operator==(const MapState& other) const
    {
        return entries == other.entries && filename == other.filename &&
               over_write == other.over_write && modified == other.modified &&
               can_undo == other.can_undo && undo_name == other.undo_name &&
               selected == other.selected;
    }
};

std::size_t entries_in(const ParsedOverviewPage& page)
{
    // Sums over the tables because the page has one for each channel; a single table's rows would
    // say nothing about entries lost from the others.
    std::size_t rows = 0;
    for ( const auto& table : page.tables )
        rows += table.rows.size();
    return rows;
}

} // namespace

// Sets up a map in the state where a careless export would show: with a file on disk, an unsaved
// change and an undo step. An ASSERT that fails in SetUp keeps the test body from running, so the
// tests can rely on that state.
class OverviewExportTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // The fixture's map, saved under its name with markup in it and
        // then changed, so that it has a file, unsaved changes and a step to
        // undo.
        set_document({}, [](MidiKeyList& keys) { keys = overview_fixture_keys(); });
        ASSERT_TRUE(frame->save(path(OVERVIEW_FIXTURE_NAME)));
        // One key more than the fixture holds, added after saving. The document then has 128 + 1 =
        // 129 entries, while the file on disk still has 128.
        frame->document().new_midi_key_used(9, 9, MESSAGE_PRESS);
        ASSERT_TRUE(frame->document().modified());
    }
};

TEST_F(OverviewExportTest, WritesThePageOrTheTableByTheNameAndLeavesTheMapAlone)
{
    // State, file bytes and listener are all taken before the first export and checked after the
    // last, so a change made by one of the three cases cannot slip through.
    const MapState before(frame->document());
    const std::string map_bytes = read_file(folder / OVERVIEW_FIXTURE_NAME);
    ChangeCounter counter(frame->document());

    const struct
    {
        // What the chooser hands back, against the name the file must have on disk. They differ
        // just where an ending is added. The upper-case CSV shows that the ending picks the type
        // whatever its case and is itself left alone.
        const char* chosen;
        const char* written;
        bool page;
    } cases[] = {
        {"overview.html", "overview.html", true},
        {"overview.CSV", "overview.CSV", false},
        // A name without a type's ending gets the first type's.
        {"desk copy", "desk copy.html", true},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.chosen);
        // The answer has to be queued before the menu item fires, as the command asks the chooser
        // for a name while it runs.
        chooser->answers.push_back(path(c.chosen));
        frame->menu(frame->menu_item_export_overview);
        const std::string text = read_file(folder / c.written);
        ASSERT_FALSE(text.empty());
        if ( c.page )
        {
            const ParsedOverviewPage page = read_overview_html(text);
            EXPECT_EQ(page.h1, OVERVIEW_FIXTURE_NAME);
            EXPECT_EQ(entries_in(page), 129u);
        }
        else
        {
            // The table starts with the three bytes of the UTF-8 byte order mark, which would
            // otherwise become part of the first field and make it differ from "Map".
            const auto records = read_csv_strict(text.substr(3));
            EXPECT_EQ(records.at(0), (std::vector<std::string>{"Map", OVERVIEW_FIXTURE_NAME}));
            // Rows of the tables are told from the other records by their seven fields. With 129
            // entries on nine channels that makes 129 + 9 = 138.
            const auto rows = std::count_if(records.begin(), records.end(),
                                            [](const auto& record) { return record.size() == 7; });
            // Each channel's column header, and each entry.
            EXPECT_EQ(rows, 129 + 9);
        }
    }

    // The dialog starts beside the map, on the map's name, offering both types.
    ASSERT_EQ(chooser->requests.size(), 3u);
    // The size check above has to stay an ASSERT: front() of an empty list is undefined. The first
    // request is the one looked at, made before any overview had been exported.
    const FileChooser::Request& request = chooser->requests.front();
    EXPECT_EQ(request.message, wxString::FromUTF8("Export Overview\xe2\x80\xa6"));
    EXPECT_EQ(request.default_dir, wxString::FromUTF8(folder.u8string()));
    wxString page_name = wxString::FromUTF8(OVERVIEW_FIXTURE_NAME);
    // EndsWith writes what precedes the ending back into page_name, so a name like "x.cvmidi"
    // becomes "x" and the proposed file "x.html".
    ASSERT_TRUE(page_name.EndsWith(".cvmidi", &page_name));
    EXPECT_EQ(request.default_file, page_name + ".html");
    EXPECT_EQ(request.wildcard, "Web page (*.html)|*.html|Table for spreadsheets (*.csv)|*.csv");
    EXPECT_TRUE(request.style & wxFD_SAVE);
    EXPECT_TRUE(request.style & wxFD_OVERWRITE_PROMPT);

    // The document still has its unsaved change and undo step, and no listener was called. The
    // star in the title below is there because the map was modified before the exports, not
    // because of them.
    EXPECT_TRUE(MapState(frame->document()) == before);
    EXPECT_EQ(counter.changes, 0);
    EXPECT_EQ(read_file(folder / OVERVIEW_FIXTURE_NAME), map_bytes);
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8(std::string("*") + OVERVIEW_FIXTURE_NAME) +
                                     wxString::FromUTF8(" \xe2\x80\x93 Tonvik"));
}

TEST_F(OverviewExportTest, AddedEndingAsksBeforeReplacingAFile)
{
    // The chooser returns "notes" while the file at risk is "notes.html". A prompt for the chosen
    // name would miss it, so the program has to ask again once it has added the ending.
    write("notes.html", "mine");
    chooser->answers.push_back(path("notes"));
    with_boxes({ExpectMessageBox("File already exists", path("notes.html") + "\nexists. Over write it?",
                                 wxICON_QUESTION, wxID_NO)},
               [&] { frame->menu(frame->menu_item_export_overview); });
    // Answering No must leave the old bytes, which shows that the question comes before the file
    // is opened for writing.
    EXPECT_EQ(read_file(folder / "notes.html"), "mine");

    chooser->answers.push_back(path("notes"));
    with_boxes({ExpectMessageBox("File already exists", path("notes.html") + "\nexists. Over write it?",
                                 wxICON_QUESTION, wxID_YES)},
               [&] { frame->menu(frame->menu_item_export_overview); });
    EXPECT_EQ(read_overview_html(read_file(folder / "notes.html")).h1, OVERVIEW_FIXTURE_NAME);
}

TEST_F(OverviewExportTest, FailedExportSaysWhereAndWhy)
{
    // A folder under the chosen name makes the write fail even where the user may write
    // everything, which a test relying on permissions could not promise.
    fs::create_directory(folder / "taken.html");
    const struct
    {
        const char* chosen;
        const char* reason;
    } cases[] = {
        {"no such folder/overview.html", "No such file or directory"},
        {"taken.html", "Is a directory"},
    };
    for ( const auto& c : cases )
    {
        SCOPED_TRACE(c.chosen);
        // Taken anew in each pass and compared after the box, so a partial or temporary file left
        // behind by a failed export shows up.
        const auto files = snapshot();
        const MapState state(frame->document());
        chooser->answers.push_back(path(c.chosen));
        // May hold no value, in which case the reason in the box is not compared and just the text
        // around it is.
        const std::optional<wxString> words = system_reason(c.reason);
        const wxString where = path(c.chosen);
        with_boxes({ExpectMessageBox(
                       "Problems", "Problem exporting the overview", wxICON_ERROR, wxID_OK,
                       [&](const wxString& seen) {
                           // Peels the message from both ends: first the path and its line break,
                           // then the closing sentence. For the second case "Is a directory" is
                           // left between them. The ASSERTs leave this lambda alone, not the test,
                           // and compile here because it returns nothing.
                           wxString rest;
                           ASSERT_TRUE(seen.StartsWith(where + "\n", &rest)) << seen.utf8_string();
                           wxString why;
                           ASSERT_TRUE(rest.EndsWith("\n\nThe overview was not written; a file "
                                                     "of that name is as it was.",
                                                     &why))
                               << seen.utf8_string();
                           if ( words )
                           {
                               EXPECT_EQ(why, *words);
                           }
                       })},
                   [&] { frame->menu(frame->menu_item_export_overview); });
        EXPECT_EQ(snapshot(), files);
        EXPECT_TRUE(MapState(frame->document()) == state);
    }
}


namespace
{

// The printout on a bitmap as large as an A4 page at 96 dots per inch, as
// the toolkit's printer sets it up, and the pages laid out.
class BitmapPage
{
public:
    // The printout keeps a pointer to m_dc, so this object has to be alive whenever a page is
    // printed.
    explicit BitmapPage(OverviewPrintout& printout) : m_bitmap(WIDTH, HEIGHT, 24), m_dc(m_bitmap)
    {
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        printout.SetDC(&m_dc);
        // Screen and printer get the same resolution, so nothing is scaled between the two and
        // sizes in the layout are pixels of the bitmap.
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetPageSizePixels(WIDTH, HEIGHT);
        printout.SetPaperRectPixels(wxRect(0, 0, WIDTH, HEIGHT));
        printout.SetPageSizeMM(210, 297);
        // Comes last because the layout is worked out from the sizes set above. The tests read
        // pages(), heights() and body() after constructing this object for that reason.
        printout.OnPreparePrinting();
    }

    // Pixels darker than mid-grey: text and lines.
    int dark_pixels()
    {
        // A bitmap must not be selected into a DC while it is converted, so it is taken out and
        // put back, leaving the DC ready for another page. The sum of the three colours is held
        // against 3 * 128 = 384: white gives 765 and is not counted, black gives 0 and is.
        m_dc.SelectObject(wxNullBitmap);
        const wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        int dark = 0;
        for ( int y = 0; y < image.GetHeight(); ++y )
        {
            for ( int x = 0; x < image.GetWidth(); ++x )
                dark += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 384;
        }
        return dark;
    }

    // A4 in pixels at 96 dots per inch, rounded: 210 / 25.4 * 96 = 793.7 and 297 / 25.4 * 96 =
    // 1122.5. These have to agree with the millimetres passed to SetPageSizeMM.
    static constexpr int WIDTH = 794;
    static constexpr int HEIGHT = 1123;

private:
    // Declared before m_dc, which is constructed on it and so must also be destroyed first.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

std::vector<wxString> texts_of(const OverviewPrintout& printout)
{
    // Keeps the order of drawing, which lets the tests ask for the first text on a page. The
    // strings are copies, so a list survives the printing of further pages.
    std::vector<wxString> texts;
    for ( const OverviewPrintout::Drawn& drawn : printout.drawn() )
        texts.push_back(drawn.text);
    return texts;
}

bool has(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

wxPageSetupDialogData a4_setup()
{
    // Margins are in millimetres, leaving 180 of the 210 mm width for the table. The paper's own
    // size comes from BitmapPage.
    wxPageSetupDialogData setup;
    setup.SetMarginTopLeft(wxPoint(15, 15));
    setup.SetMarginBottomRight(wxPoint(15, 15));
    return setup;
}

// A map of `count` buttons on channel 0.
Overview one_channel(int count)
{
    // The note equals the row's index, so row n is found as the text "0/n". The keys are created
    // in ascending order and need no sorting. A count of 200 runs past MIDI's highest note, 127,
    // which does not matter to a layout.
    MidiKeyList keys;
    for ( int note = 0; note < count; ++note )
        keys.push_back(new_mkey(0, note, MESSAGE_PRESS));
    return make_overview(keys, "long.cvmidi", "2026-01-15");
}

} // namespace

TEST(OverviewPrintout, FirstPageHoldsTheSummaryTheHeaderAndTheFirstRows)
{
    MidiKeyList keys = overview_fixture_keys();
    // Sorted as the grid sorts them, which is what puts channel -1 first; the checks on the first
    // page depend on it.
    order_midi_keys(keys);
    OverviewPrintout printout(
        std::make_shared<const Overview>(make_overview(keys, OVERVIEW_FIXTURE_NAME, "2026-01-15")),
        a4_setup());
    BitmapPage page(printout);
    const int pages = static_cast<int>(printout.pages().size());
    // With a single page the loop over all pages further down would prove nothing about rows
    // carried over a page break.
    ASSERT_GE(pages, 2);

    ASSERT_TRUE(printout.OnPrintPage(1));
    const std::vector<wxString> first = texts_of(printout);
    EXPECT_EQ(first.at(0), wxString::FromUTF8(OVERVIEW_FIXTURE_NAME));
    EXPECT_TRUE(has(first, wxString::FromUTF8("MIDI map overview \xc2\xb7 2026-01-15")));
    // The first channel in the grid's order is -1, its first row -1/5.
    EXPECT_TRUE(has(first, "Channel -1"));
    for ( const char* column : {"Type", "Channel/Note", "Note name", "Message type", "Action"} )
        EXPECT_TRUE(has(first, column)) << column;
    EXPECT_TRUE(has(first, "-1/5"));
    EXPECT_TRUE(has(first, "BUTTON_DEL"));
    EXPECT_TRUE(has(first, "Channel 0"));
    // A long unknown action is cut short, its mark kept.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const wxString& text) {
        return text.StartsWith("=HYP") && text.EndsWith("... (unknown)");
    }));
    EXPECT_TRUE(has(first, "0/7"));
    EXPECT_TRUE(has(first, wxString::Format("Page 1 of %d", pages)));
    // The texts above are what the printout recorded. This shows that something was really
    // painted, as a blank page has no dark pixels at all.
    EXPECT_GT(page.dark_pixels(), 1000);

    // Every entry once over all pages, every row above the footer.
    std::multiset<wxString> keys_seen;
    // The keys to look for, against the multiset of those found, which keeps repeats so that a row
    // printed on two pages counts twice.
    std::set<wxString> fixture_keys;
    for ( const OverviewFixtureEntry& entry : overview_fixture() )
        fixture_keys.insert(wxString::Format("%d/%d", entry.channel, entry.note));
    for ( int number = 1; number <= pages; ++number )
    {
        ASSERT_TRUE(printout.OnPrintPage(number));
        // Keys in their column only: "Also on" can name a single key too.
        int column = -1;
        // The column's position is looked up afresh on each page from its header. A page without
        // that header leaves -1 and stops the test.
        for ( const OverviewPrintout::Drawn& drawn : printout.drawn() )
        {
            if ( drawn.text == "Channel/Note" )
                column = drawn.rect.x;
        }
        ASSERT_NE(column, -1);
        for ( const OverviewPrintout::Drawn& drawn : printout.drawn() )
        {
            if ( drawn.rect.x == column && fixture_keys.count(drawn.text) )
            {
                keys_seen.insert(drawn.text);
                EXPECT_LE(drawn.rect.GetBottom(), printout.body().GetBottom()) << drawn.text;
            }
        }
    }
    // Both checks are needed: the total alone would be right if one key were missing and another
    // printed twice.
    EXPECT_EQ(keys_seen.size(), 128u);
    for ( const wxString& key : fixture_keys )
        EXPECT_EQ(keys_seen.count(key), 1u) << key;
}

TEST(OverviewPrintout, PagesAreWhatTheRowsNeedWithTheHeaderOnEach)
{
    // One row, a count in the range of a page or so, and one that needs several pages whatever the
    // exact height of the toolkit's font.
    for ( int count : {1, 40, 200} )
    {
        SCOPED_TRACE(count);
        OverviewPrintout printout(std::make_shared<const Overview>(one_channel(count)), a4_setup());
        BitmapPage page(printout);
        // Measured heights, not fixed ones, as fonts differ between machines. The expected page
        // count is derived from them.
        const OverviewPageHeights& h = printout.heights();
        ASSERT_GT(h.row, 0);
        // The first page holds the summary above the table; later ones the
        // repeated heading and header.
        const int first = (h.page - h.summary - h.heading - h.header) / h.row;
        // Integer division drops a row that would fit only in part. Without the summary there is
        // at least as much room here as on the first page.
        const int later = (h.page - h.heading - h.header) / h.row;
        ASSERT_GT(first, 1);
        // Rounds up what is left after the first page. If 30 rows fitted on the first and 35 on
        // later ones, 200 rows would give 1 + (170 + 34) / 35 = 6 pages, the last one partly
        // filled.
        const int expected = count <= first ? 1 : 1 + (count - first + later - 1) / later;
        int pages = 0;
        int from = 0;
        int to = 0;
        int min_page = 0;
        // The toolkit's order is lowest page, highest page, then the range to print, so the
        // highest lands in pages.
        printout.GetPageInfo(&min_page, &pages, &from, &to);
        EXPECT_EQ(min_page, 1);
        EXPECT_EQ(pages, expected);
        EXPECT_EQ(to, expected);

        for ( int number = 2; number <= pages; ++number )
        {
            ASSERT_TRUE(printout.OnPrintPage(number));
            const std::vector<wxString> texts = texts_of(printout);
            EXPECT_EQ(texts.at(0), "Channel 0 (continued)");
            EXPECT_EQ(texts.at(1), "Type");
            // The first row of the page, counted from 0. With 30 and then 35 rows to a page, page
            // 2 starts at 0/30 and page 3 at 0/65.
            EXPECT_TRUE(has(texts, wxString::Format("0/%d", first + (number - 2) * later)));
            EXPECT_TRUE(has(texts, wxString::Format("Page %d of %d", number, pages)));
            EXPECT_TRUE(has(texts, "long.cvmidi"));
        }
        EXPECT_FALSE(printout.HasPage(pages + 1));
    }
}

TEST_F(MainFrameTest, PageSetupIsKeptForTheSessionAndGoesToThePrinter)
{
    frame->activate();
    // The hook keeps the expectations by address: they must outlive it.
    const ExpectDialog<wxPageSetupDialogBase> landscape([](wxPageSetupDialogBase& dialog) {
        EXPECT_EQ(dialog.GetPageSetupDialogData().GetPrintData().GetOrientation(), wxPORTRAIT);
        dialog.GetPageSetupDialogData().GetPrintData().SetOrientation(wxLANDSCAPE);
        return wxID_OK;
    });
    // Sees what the first dialog accepted, then cancels. The print dialog that follows must still
    // be landscape, so a cancelled setup does not reset the session's choice.
    const ExpectDialog<wxPageSetupDialogBase> still_landscape([](wxPageSetupDialogBase& dialog) {
        EXPECT_EQ(dialog.GetPageSetupDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
        return wxID_CANCEL;
    });
    const ExpectDialog<wxPrintDialogBase> printing_landscape([](wxPrintDialogBase& dialog) {
        EXPECT_EQ(dialog.GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
        return wxID_CANCEL;
    });
    {
        GTestModalHook hook(__FILE__, __LINE__, __func__);
        hook.AddExpectation(landscape);
        frame->menu(frame->menu_item_page_setup);
        // Fails if the dialog never came up; without it the test would pass for a menu item that
        // does nothing.
        hook.CheckUnmetExpectations();
    }
    {
        GTestModalHook hook(__FILE__, __LINE__, __func__);
        // Expectations are met in the order they are added, so this order has to follow that of
        // the menu commands below.
        hook.AddExpectation(still_landscape);
        hook.AddExpectation(printing_landscape);
        frame->menu(frame->menu_item_page_setup);
        // Cancelled, printing shows no message either.
        frame->menu(frame->menu_item_print);
        hook.CheckUnmetExpectations();
    }
}

TEST_F(MainFrameTest, PreviewShowsThePagesOfTheMap)
{
    frame->activate();
    // Enough rows to run over one page, which the check for at least two pages in the preview
    // depends on.
    set_document({}, [](MidiKeyList& keys) {
        for ( int note = 0; note < 120; ++note )
            keys.push_back(new_mkey(0, note, MESSAGE_PRESS));
    });
    const MapState before(frame->document());
    if ( (wxPlatformInfo::Get().GetOperatingSystemId() & wxOS_WINDOWS) &&
         !wxPrinterDC(wxPrintData()).IsOk() )
    {
        // Windows lays a preview out for a printer; Wine has none unless one
        // is set up for it. The box says so rather than a preview going wrong.
        wxTEST_DIALOG(frame->menu(frame->menu_item_print_preview),
                      ExpectMessageBox("Problems",
                                       "Problem showing the print preview\nNo printer is set up "
                                       "on this computer: the preview lays out the pages for one.",
                                       wxICON_ERROR));
        process_pending_events();
        EXPECT_TRUE(MapState(frame->document()) == before);
        return;
    }
    frame->menu(frame->menu_item_print_preview);
    process_pending_events();

    wxPreviewFrame* preview_frame = nullptr;
    // The preview opens as a child window of the main frame and the command returns no pointer to
    // it, so it is searched for by type.
    for ( wxWindow* child : frame->GetChildren() )
    {
        if ( auto* found = dynamic_cast<wxPreviewFrame*>(child) )
            preview_frame = found;
    }
    ASSERT_TRUE(preview_frame);
    EXPECT_TRUE(preview_frame->IsShown());
    wxPrintPreviewBase* preview = preview_frame->GetControlBar()->GetPrintPreview();
    // Makes the preview draw page 1 now, without waiting for a paint event, so that the printout
    // has recorded texts to compare.
    ASSERT_TRUE(preview->RenderPage(1));
    // The preview owns the printout, so this pointer must not be deleted, nor used once the
    // preview frame is closed.
    auto* printout = dynamic_cast<OverviewPrintout*>(preview->GetPrintout());
    ASSERT_TRUE(printout);
    EXPECT_EQ(preview->GetMaxPage(), static_cast<int>(printout->pages().size()));
    EXPECT_GE(preview->GetMaxPage(), 2);
    EXPECT_EQ(texts_of(*printout).at(0), "Untitled");
    EXPECT_TRUE(has(texts_of(*printout), "0/0"));

    // Closing a frame destroys it later, from the event loop; the pending events are run so that
    // it is gone before the map is compared.
    preview_frame->Close(true);
    process_pending_events();
    EXPECT_TRUE(MapState(frame->document()) == before);
}


TEST_F(MainFrameTest, ExportAndPrintFromTheKeyboard)
{
    frame->activate();
    const struct
    {
        wxMenuItem* item;
        const char* label;
    } items[] = {
        {frame->menu_item_export_overview, "&Export Overview\xe2\x80\xa6"},
        {frame->menu_item_page_setup, "Page Set&up\xe2\x80\xa6"},
        {frame->menu_item_print_preview, "Print Pre&view"},
        {frame->menu_item_print, "&Print\xe2\x80\xa6"},
    };
    // Covers the whole menu, not just the four new items, as two entries with the same letter
    // would make the key ambiguous.
    std::set<wxChar> mnemonics;
    for ( wxMenuItem* item : frame->menu_item_new->GetMenu()->GetMenuItems() )
    {
        // Drops the shortcut after the tab, then takes the letter behind the ampersand: in "Page
        // Set&up" that is the "u". insert() reports false for a letter already there, and lower
        // case makes "E" and "e" the same.
        const wxString label = item->GetItemLabel().BeforeFirst('\t');
        const int at = label.Find('&');
        if ( at != wxNOT_FOUND )
        {
            EXPECT_TRUE(mnemonics.insert(wxTolower(label[at + 1])).second) << label;
        }
    }
    for ( const auto& c : items )
        EXPECT_EQ(c.item->GetItemLabel().BeforeFirst('\t'), wxString::FromUTF8(c.label));

    // Ctrl+E, as the keyboard sends it.
    const TemporaryFolder folder;
    chooser->answers.push_back(wxString::FromUTF8(folder.path("keys.csv")));
    RealInput input;
    input.hover(frame->grid);
    input.key('E', wxMOD_CONTROL);
    // An empty queue means that the key stroke reached the export command and the chooser was
    // asked.
    EXPECT_TRUE(chooser->answers.empty());
    // Seven bytes: three of byte order mark and the four of "Map,", enough to tell the table from
    // the page.
    EXPECT_EQ(read_file(folder.path("keys.csv")).substr(0, 7), "\xef\xbb\xbfMap,");

    const ExpectDialog<wxPrintDialogBase> print_dialog([](wxPrintDialogBase&) { return wxID_CANCEL; });
    GTestModalHook hook(__FILE__, __LINE__, __func__);
    hook.AddExpectation(print_dialog);
    input.key('P', wxMOD_CONTROL);
    hook.CheckUnmetExpectations();
}
