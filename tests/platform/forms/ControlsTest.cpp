// Behaviour of the individual controls: editing, lists, list views, trees,
// grids, the picture box's drawing, tabs, status bar and progress bar.

#include <gtest/gtest.h>

#include "forms/Form.h"
#include "forms/ScriptedHost.h"
#include "testing/ErrorOf.h"

using namespace forms;
using testing_support::ErrorOf;

namespace {

// Holds one instance of each control under test. Each reference is bound by its New call as the
// form is constructed, so the controls are created in the order they are declared here.
class Board : public Form {
public:
    Board() : Form("Board") {}
    TextBox& txt = New<TextBox>("txt");
    ComboBox& cbo = New<ComboBox>("cbo");
    ListBox& lst = New<ListBox>("lst");
    ListView& lvw = New<ListView>("lvw");
    TreeView& tree = New<TreeView>("tree");
    FlexGrid& grid = New<FlexGrid>("grid");
    PictureBox& pic = New<PictureBox>("pic");
    SSTab& tabs = New<SSTab>("tabs");
    TextBox& txtOnTab1 = New<TextBox>("txtOnTab1");
    StatusBar& bar = New<StatusBar>("bar");
    ProgressBar& progress = New<ProgressBar>("progress");
    ImageList& images = New<ImageList>("images");
};

// Member order matters here: the host exists before the scope that uses it, and both exist before
// the form is built. Destruction runs the other way, so the form goes while the host is still
// there. Event handlers in the tests write to log, and comparing it checks both which events came
// and in what order.
class Controls : public ::testing::Test {
protected:
    ScriptedHost host;
    HostScope use{host};
    Board f;
    std::vector<std::string> log;

    void SetUp() override { f.Show(); }
};

TEST_F(Controls, TypingEditsAtTheSelectionWithinMaxLength) {
    f.txt.SetFocus();
    f.txt.SetText("Año");
    f.txt.SetSelStart(1);
    // Selection positions count characters, not bytes: start 1 and length 1 cover exactly the ñ,
    // even where it is stored as two bytes. Typing the first Ñ replaces it and the second goes in
    // after, leaving the caret at 3.
    f.txt.SetSelLength(1);
    EXPECT_EQ(f.txt.SelText(), "ñ");
    f.TypeText("ÑÑ");
    EXPECT_EQ(f.txt.Text(), "AÑÑo");
    EXPECT_EQ(f.txt.SelStart(), 3);
    // With the caret at 3 in AÑÑo, Backspace takes the second Ñ and leaves the caret at 2; Delete
    // then takes the o after it.
    f.PressKey(vbKeyBack);
    f.PressKey(vbKeyDelete);
    EXPECT_EQ(f.txt.Text(), "AÑ");

    f.txt.SetMaxLength(3);
    f.TypeText("xyz");  // only one more fits
    EXPECT_EQ(f.txt.Text(), "AÑx");
    f.txt.SetText("longer than three");  // code is not limited
    EXPECT_EQ(f.txt.Text(), "longer than three");

    // Locked stops the operator's typing only. The box stays locked to the end of the test, yet
    // SetSelText below still changes the text.
    f.txt.SetLocked(true);
    f.txt.SetSelStart(0);
    f.TypeText("q");
    EXPECT_EQ(f.txt.Text(), "longer than three");

    // A start past the end is pulled back to the text length, 17 here, without an error.
    f.txt.SetSelStart(100);
    EXPECT_EQ(f.txt.SelStart(), 17);
    f.txt.SetSelStart(0);
    f.txt.SetSelLength(6);
    // The six selected characters, "longer", are replaced by five, so a replacement need not match
    // the selection in length.
    f.txt.SetSelText("short");
    EXPECT_EQ(f.txt.Text(), "short than three");
}

TEST_F(Controls, ComboBoxSelectionTextAndStyles) {
    f.cbo.OnClick = [&] { log.push_back("Click " + f.cbo.Text()); };
    f.cbo.OnChange = [&] { log.push_back("Change " + f.cbo.Text()); };
    // Set before any item is added, so each one goes to its sorted place. Case is ignored: acceso
    // comes before Oracle, which a plain byte comparison would put first. NewIndex reports where
    // the last item landed, 2 for SQL Server.
    f.cbo.SetSorted(true);
    for (const char* s : {"Oracle", "acceso", "SQL Server"}) f.cbo.AddItem(s);
    EXPECT_EQ(f.cbo.List(0), "acceso");
    EXPECT_EQ(f.cbo.NewIndex(), 2);
    // Reading past the last item raises no error, whereas selecting or removing such an index
    // does, as the end of the test shows.
    EXPECT_EQ(f.cbo.List(7), "");
    f.cbo.SetListIndex(2);
    // Choosing the index that is already current raises no second Click; the log holds just one.
    f.cbo.SetListIndex(2);
    f.cbo.SetText("oracle");  // an editable combo takes any text
    // Text equal to an item, ignoring case, makes that item current. The event raised is Change
    // and not Click, and the text stays as it was given, in lower case.
    EXPECT_EQ(f.cbo.ListIndex(), 1);
    f.cbo.SetText("otra");
    EXPECT_EQ(f.cbo.ListIndex(), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"Click SQL Server", "Change oracle", "Change otra"}));

    // In this style the text can only name an existing item. A match ignoring case selects it, and
    // anything else raises 383.
    f.cbo.SetStyle(vbComboDropdownList);
    EXPECT_EQ(ErrorOf([&] { f.cbo.SetText("otra"); }), 383);
    f.cbo.SetText("SQL SERVER");
    EXPECT_EQ(f.cbo.ListIndex(), 2);
    // Removing a row above the current one moves the index down with its item, from 2 to 1.
    // Removing the current row itself leaves no selection, rather than passing it to a neighbour.
    f.cbo.RemoveItem(0);
    EXPECT_EQ(f.cbo.ListIndex(), 1);
    f.cbo.RemoveItem(1);
    EXPECT_EQ(f.cbo.ListIndex(), -1);
    EXPECT_EQ(f.cbo.Text(), "");
    // One item is left, so 4 is out of range for both calls, but the numbers differ: 5 for
    // removing and 380 for selecting.
    EXPECT_EQ(ErrorOf([&] { f.cbo.RemoveItem(4); }), 5);
    EXPECT_EQ(ErrorOf([&] { f.cbo.SetListIndex(4); }), 380);
}

TEST_F(Controls, ListBoxSingleAndMultipleSelection) {
    for (const char* s : {"a", "b", "c"}) f.lst.AddItem(s);
    f.lst.SetItemData(1, 42);
    f.lst.SetSelected(1, true);
    EXPECT_EQ(f.lst.ListIndex(), 1);
    EXPECT_EQ(f.lst.Text(), "b");
    EXPECT_EQ(f.lst.ItemData(1), 42);
    // In single selection, moving the index moves the selection with it, so b is released and the
    // count stays at one.
    f.lst.SetListIndex(2);
    EXPECT_FALSE(f.lst.Selected(1));
    EXPECT_EQ(f.lst.SelCount(), 1);

    // From here selecting a row no longer releases the others: rows 0 and 2 are both counted.
    f.lst.SetMultiSelect(1);
    f.lst.SetSelected(0, true);
    f.lst.SetSelected(2, true);
    EXPECT_EQ(f.lst.SelCount(), 2);
    f.lst.SetFocus();
    f.PressKey(vbKeyUp);
    EXPECT_EQ(f.lst.ListIndex(), 1);
}

TEST_F(Controls, ListViewKeysSubItemsAndErrors) {
    auto& cols = f.lvw.ColumnHeaders();
    cols.Add("", "LISTA ", 1200);
    cols.Add("", "NOMBRE", 3600);
    // A column's left edge is the sum of the widths before it, here just the 1200 of the first.
    EXPECT_EQ(cols.Item(2).Left(), 1200);
    auto& items = f.lvw.ListItems();
    auto& a = items.Add("@12", "12");
    // Sub-items are numbered from 1 and columns too, but column 1 is the item's own text, so
    // sub-item 1 appears in column 2.
    a.SetSubItems(1, "Mayorista");
    EXPECT_EQ(a.ColumnText(2), "Mayorista");
    EXPECT_EQ(items.Item("@12").Index(), 1);

    // Each row is a call that must be refused with its own number. The icon case relies on running
    // before the image list is attached below; after that, an unknown image gives 35601 instead of
    // 35613.
    const struct {
        const char* what;
        std::function<void()> call;
        long number;
    } rows[] = {
        {"numeric key", [&] { items.Add("12", "12"); }, 35603},
        {"repeated key", [&] { items.Add("@12", "x"); }, 35602},
        {"missing key", [&] { items.Item("@99"); }, 35601},
        {"position", [&] { items.Item(2); }, 35600},
        {"sub-item beyond the columns", [&] { a.SetSubItems(2, "x"); }, 380},
        {"icon without image list", [&] { items.Add("@13", "13", "ART_1"); }, 35613},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ErrorOf(r.call), r.number);
    }
    // None of the refused Add calls leaves a half-made row behind; only the first item remains.
    EXPECT_EQ(items.Count(), 1);

    f.images.Add(Picture{"a.png", {}}, "ART_1");
    f.lvw.SetSmallIcons(&f.images);
    items.Add("@13", "13", "ART_1");
    EXPECT_EQ(ErrorOf([&] { items.Add("@14", "14", "ART_2"); }), 35601);

    a.SetSubItemForeColor(1, vbRed);
    a.SetBold(true);
    EXPECT_EQ(a.SubItemForeColor(1), vbRed);
    EXPECT_TRUE(a.Bold());
    // Bold set on the item does not spread to its sub-items, which keep formatting of their own.
    EXPECT_FALSE(a.SubItemBold(1));
}

TEST_F(Controls, ListViewSortsAsTextInTheChosenOrder) {
    f.lvw.ColumnHeaders().Add("", "Código");
    f.lvw.ColumnHeaders().Add("", "Nombre");
    const char* rows[][2] = {{"b", "3"}, {"A", "1"}, {"c", "2"}};
    for (auto& r : rows) f.lvw.ListItems().Add("", r[0]).SetSubItems(1, r[1]);
    auto order = [&] {
        std::string s;
        // Iterating the collection gives the sorted order, not the order of adding, so this string
        // shows the effect of each sort setting.
        for (auto& i : f.lvw.ListItems()) s += i.Text();
        return s;
    };
    EXPECT_EQ(order(), "bAc");
    f.lvw.SetSorted(true);
    EXPECT_EQ(order(), "Abc");
    f.lvw.SetSortOrder(lvwDescending);
    EXPECT_EQ(order(), "cbA");
    // Sort key 0 is the item's text and 1 the first sub-item. The descending order set before
    // still holds, so 3, 2, 1 gives b, c, A.
    f.lvw.SetSortKey(1);
    EXPECT_EQ(order(), "bcA");
    // Sorting stays in force for rows added later: 0 is below 1, so d goes last in descending
    // order.
    f.lvw.ListItems().Add("", "d").SetSubItems(1, "0");
    EXPECT_EQ(order(), "bcAd");
}

TEST_F(Controls, ListViewSelectionChecksAndClicks) {
    f.lvw.ColumnHeaders().Add("", "Código");
    f.lvw.SetCheckboxes(true);
    // Both references are used after the list has changed, a even after the other row is removed,
    // so adding or removing rows must not move the remaining ones in memory.
    auto& a = f.lvw.ListItems().Add("@1", "1");
    auto& b = f.lvw.ListItems().Add("@2", "2");
    f.lvw.OnItemClick = [&](ListItem& i) { log.push_back("ItemClick " + i.Text()); };
    f.lvw.OnClick = [&] { log.push_back("Click"); };
    f.lvw.OnItemCheck = [&](ListItem& i) { log.push_back("ItemCheck " + i.Text()); };
    // A click raises ItemClick and then Click, and leaves the focus in the list, so the keys below
    // reach it. Down raises ItemClick alone, and Space raises ItemCheck alone.
    f.lvw.ClickItem(a);
    f.PressKey(vbKeyDown);
    f.PressKey(vbKeySpace);
    EXPECT_EQ(log, (std::vector<std::string>{"ItemClick 1", "Click", "ItemClick 2", "ItemCheck 2"}));
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(f.lvw.SelectedItem(), &b);
    // Removing the selected row leaves nothing selected; the remaining row does not take its
    // place.
    f.lvw.ListItems().Remove("@2");
    EXPECT_EQ(f.lvw.SelectedItem(), nullptr);
    a.SetSelected(true);
    EXPECT_TRUE(a.Selected());
    f.lvw.ListItems().Clear();
    EXPECT_EQ(f.lvw.SelectedItem(), nullptr);
}

// Page Down and Page Up move by the rows the list's height holds below its
// column headers (lines of 240 twips in the scripted host: 5 rows in 1500),
// stopping at the first and the last row; each move raises ItemClick, as
// Down does.
TEST_F(Controls, ListViewPagesByTheRowsItShows) {
    f.lvw.SetView(lvwReport);
    f.lvw.ColumnHeaders().Add("", "Código");
    f.lvw.SetHeight(1500);
    for (int i = 1; i <= 12; ++i) f.lvw.ListItems().Add("", std::to_string(i));
    f.lvw.OnItemClick = [&](ListItem& i) { log.push_back(i.Text()); };
    f.lvw.SetFocus();
    // The focus makes row 1 current without an event. The pages then go 1, 6, 11, 12 and back 12,
    // 7, 2, 1. The fourth press in each direction finds the row already at the end and raises
    // nothing, so eight keys log six events.
    for (int k : {vbKeyPageDown, vbKeyPageDown, vbKeyPageDown, vbKeyPageDown, vbKeyPageUp, vbKeyPageUp, vbKeyPageUp,
                  vbKeyPageUp})
        f.PressKey(k);
    EXPECT_EQ(log, (std::vector<std::string>{"6", "11", "12", "7", "2", "1"}));
}

TEST_F(Controls, TreeNodesHangByRelationship) {
    auto& nodes = f.tree.Nodes();
    nodes.Add("A", "Consulta...");
    nodes.Add("A", tvwChild, "A01", "01 - Almacén");
    nodes.Add("A", tvwChild, "A02", "02 - Limpieza");
    nodes.Add("A01", tvwChild, "A0101", "0101 - Bebidas");
    // tvwPrevious puts the new node just before A02 under the same parent, between A01 and A02.
    nodes.Add("A02", tvwPrevious, "A015", "015 - Varios");
    EXPECT_EQ(nodes.Item("A0101").Parent()->Key(), "A01");
    EXPECT_EQ(nodes.Item("A0101").FullPath(), "Consulta...\\01 - Almacén\\0101 - Bebidas");
    EXPECT_EQ(nodes.Item("A01").Next()->Key(), "A015");
    EXPECT_EQ(nodes.Item("A015").Index(), 5);  // collection order is the order of adding
    EXPECT_EQ(ErrorOf([&] { nodes.Add("A", tvwChild, "A01", "x"); }), 35602);
    // A missing relative gives 35601, while a repeated key gives 35602.
    EXPECT_EQ(ErrorOf([&] { nodes.Add("Z", tvwChild, "Z1", "x"); }), 35601);

    f.tree.OnNodeCheck = [&](Node& n) { log.push_back("NodeCheck " + n.Key()); };
    f.tree.CheckNode(nodes.Item("A"), true);
    EXPECT_EQ(log, (std::vector<std::string>{"NodeCheck A"}));
    EXPECT_FALSE(nodes.Item("A01").Checked());  // the window copies the state down itself

    f.tree.ClickNode(nodes.Item("A0101"));
    // Removing a node takes its whole branch: five nodes become three. The selected node was
    // inside that branch, so the selection is dropped too.
    nodes.Remove("A01");
    EXPECT_EQ(nodes.Count(), 3);
    EXPECT_FALSE(nodes.Exists("A0101"));
    EXPECT_EQ(f.tree.SelectedItem(), nullptr);
}

TEST_F(Controls, TreeKeysWalkTheShownNodesAndSpaceTicksTheSelectedOne) {
    auto& nodes = f.tree.Nodes();
    // The root has to be expanded, or its children would not be among the shown nodes that the
    // arrow keys visit.
    nodes.Add("A", "Consulta...").SetExpanded(true);
    nodes.Add("A", tvwChild, "A01", "01 - Almacén");
    nodes.Add("A01", tvwChild, "A0101", "0101 - Bebidas");
    nodes.Add("A", tvwChild, "A02", "02 - Limpieza");
    f.tree.SetCheckboxes(true);
    f.tree.OnNodeClick = [&](Node& n) { log.push_back("NodeClick " + n.Key()); };
    f.tree.OnNodeCheck = [&](Node& n) { log.push_back("NodeCheck " + n.Key() + (n.Checked() ? " on" : " off")); };
    f.tree.SetFocus();        // the focus makes the root current, quietly
    f.PressKey(vbKeyDown);
    f.PressKey(vbKeyDown);    // 0101 stays hidden in its closed branch
    f.PressKey(vbKeySpace);
    f.PressKey(vbKeyUp);
    f.PressKey(vbKeyRight);  // opens 01
    f.PressKey(vbKeyRight);  // and goes into it
    f.PressKey(vbKeySpace);
    f.PressKey(vbKeySpace);
    f.PressKey(vbKeyLeft);   // back to its parent
    // Nine keys give eight entries, because the Right that opens 01 changes no selection and
    // raises no NodeClick.
    EXPECT_EQ(log, (std::vector<std::string>{"NodeClick A01", "NodeClick A02", "NodeCheck A02 on", "NodeClick A01",
                                             "NodeClick A0101", "NodeCheck A0101 on", "NodeCheck A0101 off",
                                             "NodeClick A01"}));
    EXPECT_TRUE(nodes.Item("A02").Checked());
    EXPECT_TRUE(nodes.Item("A01").Expanded());
    // Without check boxes Space ticks nothing.
    f.tree.SetCheckboxes(false);
    f.PressKey(vbKeySpace);
    EXPECT_FALSE(nodes.Item("A01").Checked());
}

// However the focus comes, a list or tree with no current row makes its first
// row current without an event; the operator's pick of that row raises them.
TEST_F(Controls, TheFocusMakesTheFirstRowOfAListOrTreeCurrent) {
    for (const char* s : {"a", "b"}) f.lst.AddItem(s);
    // Style 1 gives the rows check boxes, which the Space press further down needs.
    f.lst.SetStyle(1);
    f.lvw.ListItems().Add("@1", "1");
    f.lvw.ListItems().Add("@2", "2");
    f.tree.Nodes().Add("A", "Consulta...");
    f.tree.Nodes().Add("A", tvwChild, "A01", "01");
    f.lst.OnClick = [&] { log.push_back("lst.Click " + std::to_string(f.lst.ListIndex())); };
    f.lvw.OnItemClick = [&](ListItem& i) { log.push_back("lvw.ItemClick " + i.Text()); };
    f.tree.OnNodeClick = [&](Node& n) { log.push_back("tree.NodeClick " + n.Key()); };
    auto current = [&] {
        return std::to_string(f.lst.ListIndex()) + " " + (f.lvw.SelectedItem() ? f.lvw.SelectedItem()->Text() : "-") +
               " " + (f.tree.SelectedItem() ? f.tree.SelectedItem()->Key() : "-");
    };
    f.lst.SetFocus();
    f.lvw.SetFocus();
    f.tree.SetFocus();
    EXPECT_EQ(current(), "0 1 A");
    EXPECT_TRUE(log.empty());

    // The row picked raises its events, once; Space ticks the current row.
    f.lst.Choose(0);
    f.lst.Choose(0);  // picked already: no change, no Click
    f.lvw.ClickItem(f.lvw.ListItems().Item(1));
    EXPECT_EQ(log, (std::vector<std::string>{"lst.Click 0", "lvw.ItemClick 1"}));
    f.lst.SetFocus();
    f.PressKey(vbKeySpace);
    EXPECT_TRUE(f.lst.Selected(0));

    // A click on the control away from any row: the first row as well.
    f.lvw.SetSelectedItem(nullptr);
    // The focus is moved away first, so that the click has to bring it back to the list.
    f.txt.SetFocus();
    f.lvw.Click();
    EXPECT_EQ(current(), "0 1 A");
    // A row already current stays.
    f.tree.SetSelectedItem(&f.tree.Nodes().Item("A01"));
    f.txt.SetFocus();
    f.tree.SetFocus();
    EXPECT_EQ(current(), "0 1 A01");
}

TEST_F(Controls, GridCellsRowsAndBounds) {
    f.grid.SetCols(3);
    f.grid.SetRows(2);
    f.grid.SetTextMatrix(0, 1, "Artículo");
    // Tabs separate the cells, and the leading one skips column 0. The row is appended as index 2,
    // so 1250 lands in cell (2, 2).
    f.grid.AddItem("\tYerba\t1250");
    EXPECT_EQ(f.grid.Rows(), 3);
    EXPECT_EQ(f.grid.TextMatrix(2, 2), "1250");
    // TextArray numbers the cells along the rows, row times columns plus column: 1 is row 0,
    // column 1.
    EXPECT_EQ(f.grid.TextArray(1), "Artículo");
    f.grid.SetColWidth(2, 0);
    EXPECT_EQ(f.grid.ColWidth(2), 0);
    // Rows run from 0 to 2 here. Reading a cell outside them raises 381, but moving the current
    // row outside raises 30009.
    EXPECT_EQ(ErrorOf([&] { f.grid.TextMatrix(3, 0); }), 381);
    EXPECT_EQ(ErrorOf([&] { f.grid.SetRow(5); }), 30009);
    f.grid.RemoveItem(1);
    EXPECT_EQ(f.grid.TextMatrix(1, 1), "Yerba");
}

TEST_F(Controls, PictureBoxKeepsAReplayableDrawingInTwips) {
    // The progress drawing: a scale of 100, a centred caption and an
    // inverting bar over it.
    f.pic.Move(0, 0, 3060, 460);  // 3000 x 400 inside the border
    f.pic.SetAutoRedraw(true);
    f.pic.Cls();
    // One horizontal unit is now 3000 / 100 = 30 twips. Commands are stored in twips, so the
    // expected values below are converted back.
    f.pic.SetScaleWidth(100);
    f.pic.SetDrawMode(vbNotXorPen);
    std::string caption = "Leídos 5 de 10 50%";
    EXPECT_DOUBLE_EQ(f.pic.TextWidth(caption), 18 * 120 * 100.0 / 3000);
    // The caption is 18 characters of 120 twips, 2160 twips or 72 units, so it starts at 50 - 36 =
    // 14 units, which is 420 twips. Vertically, a 240 twip line in 400 leaves 80 above it.
    f.pic.SetCurrentX(50 - f.pic.TextWidth(caption) / 2);
    f.pic.SetCurrentY((f.pic.ScaleHeight() - f.pic.TextHeight(caption)) / 2);
    f.pic.Print(caption);
    // The bar must come after the caption, since its pen mode combines with what is already drawn.
    // Its right edge at 50 units is stored as 1500 twips.
    f.pic.Line(0, 0, 50, f.pic.ScaleHeight(), RGB(255, 0, 0), LineShape::FilledBox);

    const auto& cmds = f.pic.Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Text);
    EXPECT_DOUBLE_EQ(cmds[0].x1, 1500 - 18 * 120 / 2.0);
    EXPECT_DOUBLE_EQ(cmds[0].y1, 80);
    EXPECT_EQ(cmds[0].text, caption);
    EXPECT_EQ(cmds[1].kind, DrawCommand::Kind::Box);
    EXPECT_TRUE(cmds[1].filled);
    EXPECT_DOUBLE_EQ(cmds[1].x2, 1500);
    EXPECT_DOUBLE_EQ(cmds[1].y2, 400);
    EXPECT_EQ(cmds[1].color, vbRed);
    EXPECT_EQ(cmds[1].drawMode, vbNotXorPen);
    // Cls also returns the drawing position to the origin, besides dropping the recorded commands.
    f.pic.Cls();
    EXPECT_TRUE(f.pic.Commands().empty());
    EXPECT_EQ(f.pic.CurrentX(), 0);
}

TEST_F(Controls, TabPagesShowTheirControls) {
    f.tabs.SetTabs(2);
    // The box is put on page 1 while page 0 is showing, so it is hidden through its container, and
    // a hidden control refuses the focus with error 5.
    f.txtOnTab1.SetContainer(f.tabs, 1);
    f.tabs.OnTabClick = [&](int previous) { log.push_back("from " + std::to_string(previous)); };
    EXPECT_FALSE(f.txtOnTab1.IsEffectivelyVisible());
    EXPECT_EQ(ErrorOf([&] { f.txtOnTab1.SetFocus(); }), 5);
    f.tabs.ClickTab(1);
    EXPECT_TRUE(f.txtOnTab1.IsEffectivelyVisible());
    // Setting the tab that is already current raises no event, and a click on a disabled tab
    // neither moves nor raises one, so the log keeps its single entry.
    f.tabs.SetTab(1);
    f.tabs.SetTabEnabled(0, false);
    f.tabs.ClickTab(0);
    EXPECT_EQ(f.tabs.Tab(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"from 0"}));
    EXPECT_EQ(ErrorOf([&] { f.tabs.SetTab(2); }), 380);
}

TEST_F(Controls, StatusBarPanelsByKeyAndProgressBounds) {
    auto& panels = f.bar.Panels();
    for (const char* k : {"VERSION", "SERVER", "MENSAJE"}) panels.Add(k);
    // Inserting at position 1 pushes the others along: SERVER goes from 2 to 3 and MENSAJE from 3
    // to 4. Keys stay with their panels and are compared without regard to case, which is also why
    // Version counts as repeated below.
    panels.Add("", "", 1);
    EXPECT_EQ(panels.Item("server").Index(), 3);
    panels.Item("MENSAJE").SetText("Listo");
    EXPECT_EQ(panels.Item(4).Text(), "Listo");
    EXPECT_EQ(ErrorOf([&] { panels.Item("CAJA"); }), 35601);
    EXPECT_EQ(ErrorOf([&] { panels.Add("Version"); }), 35602);

    f.progress.SetMax(200);
    f.progress.SetValue(150);
    // A value beyond the maximum is refused, whereas lowering the maximum below the value adjusts
    // the value without an error.
    EXPECT_EQ(ErrorOf([&] { f.progress.SetValue(201); }), 380);
    f.progress.SetMax(100);  // the value follows the new maximum
    EXPECT_EQ(f.progress.Value(), 100);
}

}  // namespace

namespace {

// A text box, a frame of three options and a button after it.
class Grupo : public Form {
public:
    // The body runs after all the member initialisers, so the frame and the array declared below
    // already exist. It also means the options are created after the button, which fixes the tab
    // order the test expects.
    Grupo() : Form("Grupo") {
        for (int i = 0; i < 3; ++i) {
            // An element has to be loaded before opt(i) can be used. As in VB6, a loaded element
            // starts hidden, hence SetVisible.
            opt.Load(i);
            opt(i).SetContainer(marco);
            opt(i).SetVisible(true);
        }
        opt(1).SetValue(true);
    }
    TextBox& txt = New<TextBox>("txt");
    Frame& marco = New<Frame>("marco");
    ControlArray<OptionButton>& opt = NewArray<OptionButton>("opt");
    CommandButton& cmd = New<CommandButton>("cmd");
};

TEST(OptionGroups, AreOneTabStopAndTheArrowKeysMoveWithinThem) {
    ScriptedHost host;
    HostScope use{host};
    Grupo f;
    f.Show();
    // Tab order: the text box, the button, then the options (loaded last).
    EXPECT_EQ(f.ActiveControl(), &f.txt);
    f.PressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.cmd);
    f.PressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.opt(1));  // the selected option stands for the group
    // Tab leaves the group as a whole, skipping opt(2), and wraps round to the text box. Shift+Tab
    // from there wraps back to the same selected option.
    f.PressKey(vbKeyTab);
    EXPECT_EQ(f.ActiveControl(), &f.txt);
    f.PressKey(vbKeyTab, vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.opt(1));

    // An arrow key moves the focus and the selection together, and selecting one option clears the
    // one before it.
    f.PressKey(vbKeyDown);
    EXPECT_EQ(f.ActiveControl(), &f.opt(2));
    EXPECT_TRUE(f.opt(2).Value());
    EXPECT_FALSE(f.opt(1).Value());
    f.PressKey(vbKeyRight);  // past the last: back to the first
    EXPECT_EQ(f.ActiveControl(), &f.opt(0));
    EXPECT_TRUE(f.opt(0).Value());
    // Up from the first option wraps to the last, as Right wrapped the other way.
    f.PressKey(vbKeyUp);
    EXPECT_EQ(f.ActiveControl(), &f.opt(2));

    // A group without a selected option stops at its first.
    f.opt(2).SetValue(false);
    f.txt.SetFocus();
    // Entering backwards still lands on the first option and not on the last, which would be the
    // nearest in reverse order.
    f.PressKey(vbKeyTab, vbShiftMask);
    EXPECT_EQ(f.ActiveControl(), &f.opt(0));
}

}  // namespace
