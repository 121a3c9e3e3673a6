// The main window as built: size limits, what grows, tab order, default button, gauge place,
// the language of its labels, and that it shows everything it holds.
#include "Desktop.h"
#include "MainFramePeer.h"
#include "WindowFixture.h"

#include "text/ProgramName.h"
#include "text/Texts.h"
#include "ui/MainFrame.h"
#include "ui/MainStatusBar.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Adds two helpers that its tests share. GaugeFits serves both as the sign that a layout has
// settled and as a check in the tests themselves.
class WindowLayoutTest : public WindowFixture {
protected:
    // Resizes the window and waits until the controls have been laid out for the new size.
    void ResizeTo(const wxSize& size)
    {
        frame->SetSize(size);
        // A request below the minimum is never reached, so standing at the minimum size ends the
        // wait as well.
        WaitUntil([&] { return frame->GetSize() == size || frame->GetSize() == frame->GetMinSize(); });
        // The frame can have its new size before its children are moved. The gauge lying in its
        // field is taken as the sign that layout has caught up. A timeout is not reported here, so
        // callers assert what they need themselves.
        WaitUntil([&] {
            wxRect field;
            frame->StatusBar()->GetFieldRect(1, field);
            return GaugeFits(field, frame->StatusBar()->progressGauge->GetRect());
        });
    }

    // The gauge lies in field 1, spans most of its width and is centred in its height.
    static bool GaugeFits(const wxRect& field, const wxRect& gauge)
    {
        // Both gaps are measured between like edges, so they compare directly. A field at y 2 with
        // height 20 ends at 21; a gauge at y 4 with height 16 ends at 19, which leaves 2 above and
        // 2 below.
        const int above = gauge.y - field.y;
        const int below = field.GetBottom() - gauge.GetBottom();
        // The gauge starts at the field's left edge and may leave up to 10 pixels free on the
        // right: a field 66 wide accepts widths from 56 to 66. The tolerance of 1 is for odd
        // remainders, as when 5 spare pixels split into 2 and 3.
        return field.Contains(gauge) && gauge.x == field.x && gauge.width >= field.width - 10 &&
               std::abs(above - below) <= 1;
    }
};

// Room that every control and the gauge keep from the window's right edge.
constexpr int RightMargin = 5;

TEST_F(WindowLayoutTest, CannotBeMadeSmallerThanAtCreation)
{
    OpenWindow();
    const wxSize minimum = frame->GetMinSize();
    EXPECT_GE(minimum.GetWidth(), 450);
    EXPECT_GE(minimum.GetHeight(), 350);
    // Below the 450 by 350 checked above in both directions, so width and height must both be
    // held.
    frame->SetSize(200, 150);
    WaitUntil([&] { return frame->GetSize().GetWidth() >= minimum.GetWidth(); });
    EXPECT_GE(frame->GetSize().GetWidth(), minimum.GetWidth());
    EXPECT_GE(frame->GetSize().GetHeight(), minimum.GetHeight());
}

TEST_F(WindowLayoutTest, OnlyTheBackupListGrowsInHeight)
{
    OpenWindow();
    const wxSize start = frame->GetSize();
    // Controls that must keep their height. The heights are stored in the same order, so index i
    // pairs a control with its starting height further down.
    wxWindow* others[] = {Controls(frame).comboboxSource, Controls(frame).buttonSourceAdd, Controls(frame).togglebuttonBackupNow,
                          Controls(frame).buttonHide, Controls(frame).textctrlExclude, Controls(frame).checkboxClear, Controls(frame).textctrlEvery};
    std::vector<int> heights;
    for (wxWindow* w : others)
        heights.push_back(w->GetSize().GetHeight());
    const int listHeight = Controls(frame).listboxBackup->GetSize().GetHeight();

    ResizeTo(start + wxSize(200, 200));
    // ResizeTo watches only the frame and the gauge, so the list needs a wait of its own before it
    // is measured.
    WaitUntil([&] { return Controls(frame).listboxBackup->GetSize().GetHeight() > listHeight; });

    // The list has to take all of the added height: from 120 it must reach exactly 320. A smaller
    // value would mean that something else took a share.
    EXPECT_EQ(Controls(frame).listboxBackup->GetSize().GetHeight(), listHeight + 200);
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_EQ(others[i]->GetSize().GetHeight(), heights[i]) << others[i]->GetName();
    // The extra width goes to the exclusion text, not to its check box.
    EXPECT_GT(Controls(frame).textctrlExclude->GetSize().GetWidth(), 400);
}

TEST_F(WindowLayoutTest, TabOrderAndDefaultButton)
{
    OpenWindow();
    // The sequence in which Tab should visit the controls. A control added to the panel has to be
    // entered here at its place.
    const std::vector<wxWindow*> expected = {
        Controls(frame).checkboxSourceDisabled, Controls(frame).buttonSourceDelete, Controls(frame).buttonSourceAdd, Controls(frame).buttonSourceChange,
        Controls(frame).comboboxSource, Controls(frame).checkboxBackupDisabled, Controls(frame).buttonBackupDelete, Controls(frame).buttonBackupAdd,
        Controls(frame).buttonBackupChange, Controls(frame).listboxBackup, Controls(frame).checkboxStart, Controls(frame).checkboxExit,
        Controls(frame).checkboxEvery, Controls(frame).textctrlEvery, Controls(frame).checkboxAll, Controls(frame).togglebuttonBackupNow,
        Controls(frame).buttonHide, Controls(frame).checkboxExclude, Controls(frame).textctrlExclude, Controls(frame).checkboxClear,
        Controls(frame).textctrlClear, Controls(frame).checkboxQuiet, Controls(frame).checkboxIgnoreFileTime,
        Controls(frame).checkboxVersions, Controls(frame).textctrlVersions,
    };
    std::vector<wxWindow*> focusable;
    // By default wxWidgets tabs through children in the order of this list. Comparing the filtered
    // list as a whole catches a missing, an extra and a misplaced control alike.
    for (wxWindow* child : Controls(frame).panelMain->GetChildren()) {
        // Leaves out labels and boxes. AcceptsFocus tells whether a control can take the focus in
        // principle, so one that is disabled for now still counts.
        if (child->AcceptsFocus())
            focusable.push_back(child);
    }
    EXPECT_EQ(focusable, expected);

    // Focus and default item are separate settings: the first receives the keys, the second is the
    // button that Enter triggers. Hide must have both.
    EXPECT_EQ(frame->FindFocus(), Controls(frame).buttonHide);
    EXPECT_EQ(frame->GetDefaultItem(), Controls(frame).buttonHide);
    // Controls with handlers carry their fixed ids.
    EXPECT_EQ(Controls(frame).checkboxBackupDisabled->GetId(), 1);
    EXPECT_EQ(Controls(frame).togglebuttonBackupNow->GetId(), 8);
    EXPECT_EQ(Controls(frame).buttonHide->GetId(), 9);
    EXPECT_EQ(Controls(frame).comboboxSource->GetId(), 10);
    EXPECT_EQ(Controls(frame).listboxBackup->GetId(), 11);
    EXPECT_EQ(Controls(frame).checkboxIgnoreFileTime->GetId(), 15);
}

TEST_F(WindowLayoutTest, GaugeStaysInFieldOneAfterResizing)
{
    OpenWindow();
    MainStatusBar* bar = frame->StatusBar();
    EXPECT_EQ(bar->GetFieldsCount(), 2);
    // A size grip would occupy the corner at the right end of the bar, where field 1 with the
    // gauge lies.
    EXPECT_FALSE(bar->HasFlag(wxSTB_SIZEGRIP));
    // Added to the minimum size, these go from large to slightly larger to exactly the minimum, so
    // after the first step the gauge has to follow a shrinking window.
    for (const wxSize& grow : {wxSize(300, 100), wxSize(40, 0), wxSize(0, 0)}) {
        ResizeTo(frame->GetMinSize() + grow);
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(1, field));
        const wxRect gauge = bar->progressGauge->GetRect();
        EXPECT_TRUE(GaugeFits(field, gauge)) << "field " << field.x << "," << field.y << " " << field.width << "x"
                                             << field.height << ", gauge " << gauge.x << "," << gauge.y << " "
                                             << gauge.width << "x" << gauge.height;
        // GTK draws the gauge's trough at the bottom of a taller gauge, against the edge.
        EXPECT_EQ(gauge.height, std::min(field.height, bar->progressGauge->GetBestSize().GetHeight()));
        EXPECT_EQ(bar->GetStatusWidth(1), 70);
        // The field's rectangle leaves out the border on both sides: with a border of 2, the
        // status width of 70 gives a field of 66.
        EXPECT_EQ(field.width, 70 - 2 * bar->GetBorderX()) << "field 1 keeps its width";
        EXPECT_GE(bar->GetSize().GetHeight(), bar->GetBestSize().GetHeight()) << "the status bar is not squeezed";
    }
    // An open window has its schedule running, with one tick a minute.
    EXPECT_TRUE(frame->Schedule().IsTicking());
    EXPECT_EQ(frame->Schedule().IntervalMs(), 60000);
}

// The first start (no Brisvane.ini) in either language, at whatever font size the display
// has (the test command runs this also with fonts at 144 dpi): every control at least its
// natural size, inside the window as the X server shows it and clear of its right edge, and
// the status bar whole, with room for the texts it shows.
TEST_F(WindowLayoutTest, FirstStartShowsEveryControlAndTheWholeStatusLine)
{
    Desktop desktop;
    ASSERT_TRUE(desktop.IsConnected());
    for (int language : {int(wxLANGUAGE_ENGLISH), int(wxLANGUAGE_CHINESE_SIMPLIFIED)}) {
        SCOPED_TRACE(language == wxLANGUAGE_ENGLISH ? "English" : "Chinese");
        OpenWindow(language);
        MainStatusBar* bar = frame->StatusBar();
        wxRect shown;
        // Joins two views: the desktop connection reports the window as the X server has it, the
        // status bar reports the toolkit's layout. Until the window is listed, the rectangle stays
        // empty and the wait goes on. The checks below all measure against this rectangle, hence
        // the ASSERT.
        ASSERT_TRUE(WaitUntil([&] {
            shown = desktop.ContentRect(desktop.FindClient(program::WindowTitle()));
            wxRect field;
            return !shown.IsEmpty() && bar->GetFieldRect(1, field) && GaugeFits(field, bar->progressGauge->GetRect());
        })) << "the window is not on the screen";

        for (wxWindow* control : Controls(frame).panelMain->GetChildren()) {
            const wxString name = control->GetClassInfo()->GetClassName() + wxString(" ") + control->GetLabel();
            SCOPED_TRACE(name.utf8_string());
            // Screen coordinates, because the window's rectangle is relative to the screen too.
            const wxRect r = control->GetScreenRect();
            EXPECT_TRUE(shown.Contains(r)) << "outside the window";
            // Contains still accepts a control that touches the edge. If the window's last pixel
            // column is 449, a control may reach 444 at most.
            EXPECT_GE(shown.GetRight() - r.GetRight(), RightMargin) << "at the right edge";
            if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
                // A text box needs room for its digits, not the width GTK would give an empty one.
                const wxString value = text->GetValue();
                // GetSizeFromTextSize adds the box's own borders to the bare text width, which
                // gives the control width needed to show the whole value.
                EXPECT_GE(r.width, text->GetSizeFromTextSize(text->GetTextExtent(value)).GetWidth()) << "cuts off " << value;
            } else if (!dynamic_cast<wxListBox*>(control)) {  // a list scrolls
                EXPECT_GE(r.width, control->GetBestSize().GetWidth()) << "narrower than it needs";
                EXPECT_GE(r.height, control->GetBestSize().GetHeight()) << "lower than it needs";
            }
        }

        const wxRect barRect = bar->GetScreenRect();
        EXPECT_TRUE(shown.Contains(barRect)) << "the status bar is cut off";
        EXPECT_GE(barRect.height, bar->GetBestSize().GetHeight()) << "the status bar is squeezed";
        const wxRect gauge = bar->progressGauge->GetScreenRect();
        EXPECT_TRUE(barRect.Contains(gauge));
        EXPECT_GE(shown.GetRight() - gauge.GetRight(), RightMargin) << "the gauge is at the right edge";
        wxRect textField;
        ASSERT_TRUE(bar->GetFieldRect(0, textField));
        // The summary uses large counts and a full date, so the field is measured against a long
        // text and not only the short greeting. The text must leave 10 pixels of the width free.
        for (const wxString& text : {Greeting("ann"), RunSummary(12345, 6789, 123, "2026-03-01 09:30:00")}) {
            const wxSize needs = bar->GetTextExtent(text);
            EXPECT_LE(needs.GetWidth() + 2 * RightMargin, textField.width) << "cuts off " << text.utf8_string();
            EXPECT_LE(needs.GetHeight(), textField.height) << "cuts off " << text.utf8_string();
        }
        // The next pass finds its window by title, and one left open here could be found and
        // measured in its place.
        CloseWindow();
    }
}

TEST_F(WindowLayoutTest, LabelsFollowTheInterfaceLanguage)
{
    struct Case {
        int language;
        const char* backupNow;
        const char* hide;
        const char* clear;
        const char* allTip;
    };
    // Traditional Chinese expects the English texts, not the simplified Chinese ones. The
    // ampersands belong to the expected values, since GetLabel returns the label with its mnemonic
    // marks.
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Backup &Now", "&Hide", "Clear deleted/excluded files a&fter",
         "Do all backup tasks immediately"},
        {wxLANGUAGE_CHINESE_SIMPLIFIED, "立即备份(&N)", "隐藏(&H)", "清理(&F)", "立即进行所有备份"},
        {wxLANGUAGE_CHINESE_TRADITIONAL, "Backup &Now", "&Hide", "Clear deleted/excluded files a&fter",
         "Do all backup tasks immediately"},
    };
    for (const Case& c : cases) {
        OpenWindow(c.language);
        EXPECT_EQ(Controls(frame).togglebuttonBackupNow->GetLabel(), wxString::FromUTF8(c.backupNow));
        EXPECT_EQ(Controls(frame).buttonHide->GetLabel(), wxString::FromUTF8(c.hide));
        EXPECT_EQ(Controls(frame).checkboxClear->GetLabel(), wxString::FromUTF8(c.clear));
        EXPECT_EQ(Controls(frame).checkboxAll->GetToolTipText(), wxString::FromUTF8(c.allTip));
        CloseWindow();
    }
}

}  // namespace
