// The design record: one line places a control, an array element or a
// control on a tab page, and the page decides what is shown.

#include <gtest/gtest.h>

#include "forms/Forms.h"
#include "forms/ScriptedHost.h"
#include "testing/ErrorOf.h"

using namespace forms;
using testing_support::ErrorOf;

namespace {

// Builds a window from one design record per control and checks that each value lands on the right
// property and that visibility follows the containers. The controls are created as members first
// and placed in the constructor body, so a record can point to a container declared later. A
// control may sit on a tab page or in a frame that itself sits on one, and whether it is seen then
// depends on the whole chain.
class Designed : public Form {
public:
    Designed() : Form("Designed") {
        tabs.SetTabs(2);
        Place(lblTitle,  {  0,   0, 4000, 300, "Título"});
        Place(txtName,   {120, 400, 2000, 315, "inicial", 2});
        // The array starts empty; placing index 3 creates that element alone, so Count is 1.
        Place(opt, 3,    {120, 800, 1500, 255, "Tercera", 5});
        // The last two values are the container and its page. Pages count from 0, so 1 is the
        // second of the two set above.
        Place(txtPage1,  { 60, 360, 1200, 315, "",        1, &tabs, 1});
        Place(fraBox,    {  0,   0, 3000, 900, "Datos",  -1, &tabs, 0});
        // No page is given because a frame has none; ContainerTab then reads -1.
        Place(chkInBox,  { 60, 240, 1000, 255, "Activo",  0, &fraBox});
    }
    Label& lblTitle = New<Label>("lblTitle");
    TextBox& txtName = New<TextBox>("txtName");
    ControlArray<OptionButton>& opt = NewArray<OptionButton>("opt");
    SSTab& tabs = New<SSTab>("tabs");
    TextBox& txtPage1 = New<TextBox>("txtPage1");
    Frame& fraBox = New<Frame>("fraBox");
    CheckBox& chkInBox = New<CheckBox>("chkInBox");
    Timer& tmr = New<Timer>("tmr");
};

TEST(Layout, OneRecordSetsPlaceSizeTextOrderAndContainer) {
    ScriptedHost host;
    HostScope use{host};
    Designed f;
    struct Row {
        const Control& c;
        int left, top, width, height, tabIndex;
        const Control* container;
        int tab;
    };
    for (const Row& r : {Row{f.lblTitle, 0, 0, 4000, 300, 0, nullptr, -1},
                         Row{f.txtName, 120, 400, 2000, 315, 2, nullptr, -1},
                         Row{f.opt(3), 120, 800, 1500, 255, 5, nullptr, -1},
                         Row{f.txtPage1, 60, 360, 1200, 315, 1, &f.tabs, 1},
                         Row{f.chkInBox, 60, 240, 1000, 255, 0, &f.fraBox, -1}}) {
        SCOPED_TRACE(r.c.Name());
        EXPECT_EQ(r.c.Left(), r.left);
        EXPECT_EQ(r.c.Top(), r.top);
        EXPECT_EQ(r.c.Width(), r.width);
        EXPECT_EQ(r.c.Height(), r.height);
        EXPECT_EQ(r.c.TabIndex(), r.tabIndex);
        EXPECT_EQ(r.c.Container(), r.container);
        EXPECT_EQ(r.c.ContainerTab(), r.tab);
    }
    EXPECT_EQ(f.lblTitle.Caption(), "Título");
    EXPECT_EQ(f.txtName.Text(), "inicial");  // a text box takes the record's text
    EXPECT_EQ(f.opt.Count(), 1);
    EXPECT_EQ(f.opt(3).Caption(), "Tercera");
    EXPECT_EQ(f.txtPage1.Text(), "");
}

TEST(Layout, ACaptionForAControlWithoutTextRaises438) {
    ScriptedHost host;
    HostScope use{host};
    Designed f;
    // A timer has no text to set, so the record's caption is refused instead of being dropped
    // silently.
    EXPECT_EQ(ErrorOf([&] { ApplyLayout(f.tmr, {0, 0, -1, -1, "reloj"}); }), 438);
}

// ShownInContainer looks at the control's own Visible and the current page of its direct
// container. IsEffectivelyVisible also follows the containers upwards. With page 1 in front,
// chkInBox is still shown in its frame, but the frame is on page 0, so the two answers differ.
TEST(Layout, AControlOnATabPageIsShownOnlyWithItsPage) {
    ScriptedHost host;
    HostScope use{host};
    Designed f;
    f.Show();
    f.tabs.SetTab(0);
    EXPECT_FALSE(f.txtPage1.ShownInContainer());
    EXPECT_TRUE(f.fraBox.ShownInContainer());
    EXPECT_TRUE(f.chkInBox.IsEffectivelyVisible());
    f.tabs.SetTab(1);
    EXPECT_TRUE(f.txtPage1.ShownInContainer());
    EXPECT_TRUE(f.txtPage1.IsEffectivelyVisible());
    // The frame's own page is hidden, so is what the frame holds.
    EXPECT_TRUE(f.chkInBox.ShownInContainer());
    EXPECT_FALSE(f.chkInBox.IsEffectivelyVisible());
    // Its page is in front, but the control's own setting still hides it.
    f.txtPage1.SetVisible(false);
    EXPECT_FALSE(f.txtPage1.ShownInContainer());
}

}  // namespace
