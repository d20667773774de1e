/*
 * Keeps a list view's columns and rows as heap objects owned by the view's two vectors. Each
 * column and row holds a pointer back to the view, so an edit made on one can re-sort the rows and
 * report the change through Changed or RowChanged. The selection is a single pointer into the
 * rows: sorting leaves it valid, and removal must clear it first. Code selects through
 * SetSelectedItem, which runs no handler, while clicks and keys go through ClickItem and
 * MoveToItem, which add the events.
 */
#include <algorithm>

#include "forms/Controls.h"
#include "forms/Host.h"
#include "forms/ListControls.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {
// The noreturn mark lets the keyed Item lookups end in NotFound() with no return statement after
// it.
[[noreturn]] void OutOfBounds() { vb::Raise(err::IndexOutOfBounds); }
[[noreturn]] void NotFound() { vb::Raise(err::ElementNotFound); }
[[noreturn]] void NotUnique() { vb::Raise(err::KeyNotUnique); }
}  // namespace

// ---- ColumnHeader ----

void ColumnHeader::SetText(std::string v) { text_ = std::move(v); owner_->Changed(); }
void ColumnHeader::SetWidth(double v) { width_ = v; owner_->Changed(); }
void ColumnHeader::SetAlignment(int v) { alignment_ = v; owner_->Changed(); }

void ColumnHeader::SetPosition(int v) {
    if (v < 1 || v > owner_->ColumnHeaders().Count()) vb::Raise(err::InvalidPropertyValue);
    position_ = v;
    owner_->Changed();
}

// Adds up widths in collection order until it meets this column: after columns of 1440 and 1000
// the third starts at 2440, and the first at 0.
double ColumnHeader::Left() const {
    double left = 0;
    for (auto& c : owner_->columns_) {
        if (c.get() == this) break;
        left += c->width_;
    }
    return left;
}

// The key checks come before anything is built, so a refused key leaves the columns as they were.
// An empty key skips the duplicate test, so several columns may go without one.
ColumnHeader& ListView::ColumnHeaderList::Add(std::string key, std::string text, double width, int alignment) {
    detail::CheckKey(key);
    auto& cols = owner_->columns_;
    if (!key.empty())
        for (auto& c : cols)
            if (c->key_ == key) NotUnique();
    // The constructor is private and open to ListView as a friend; std::make_unique could not call
    // it.
    auto c = std::unique_ptr<ColumnHeader>(new ColumnHeader(*owner_));
    c->key_ = std::move(key);
    c->text_ = std::move(text);
    c->width_ = width;
    c->alignment_ = alignment;
    c->index_ = static_cast<int>(cols.size()) + 1;
    c->position_ = c->index_;
    // Taken before the pointer is moved into the vector. The column itself stays put on the heap,
    // so the reference outlives later growth of the vector.
    auto& ref = *c;
    cols.push_back(std::move(c));
    owner_->Changed();
    return ref;
}

ColumnHeader& ListView::ColumnHeaderList::Item(int index) const {
    if (index < 1 || index > Count()) OutOfBounds();
    return *owner_->columns_[index - 1];
}

ColumnHeader& ListView::ColumnHeaderList::Item(std::string_view key) const {
    // Columns without a key store "", so an empty search key must not match them; it ends in
    // NotFound instead.
    for (auto& c : owner_->columns_)
        if (!key.empty() && c->key_ == key) return *c;
    NotFound();
}

void ListView::ColumnHeaderList::Remove(int index) {
    // Called only for its range check, which has to raise before the erase.
    Item(index);
    auto& cols = owner_->columns_;
    cols.erase(cols.begin() + (index - 1));
    // Index is stored in each column, so the ones after the gap are renumbered: removing 2 of 4
    // turns 3 and 4 into 2 and 3.
    for (size_t i = 0; i < cols.size(); ++i) cols[i]->index_ = static_cast<int>(i) + 1;
    owner_->Changed();
}

void ListView::ColumnHeaderList::Clear() {
    owner_->columns_.clear();
    owner_->Changed();
}

// ---- ListItem ----

int ListItem::Index() const {
    // The position is searched for on each call rather than stored, because inserts, removals and
    // sorting all shift rows. The cost grows with the number of rows.
    auto& items = owner_->items_;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return static_cast<int>(i) + 1;
    return 0;
}

void ListItem::SetText(std::string v) {
    // Equal text returns early and so avoids a needless sort and change notice.
    if (text_ == v) return;
    text_ = std::move(v);
    // Sort key 0 means the item text; under another key this edit cannot change the order.
    if (owner_->sorted_ && owner_->sortKey_ == 0) owner_->Resort();
    owner_->RowChanged();
}

std::string ListItem::SubItems(int i) const {
    // Column 1 is the item text, so with 3 columns only 1 and 2 are valid here and 3 raises.
    if (i < 1 || i >= owner_->ColumnHeaders().Count())
        vb::Raise(err::InvalidPropertyValue);
    // Cells are created on first write, so a row may hold fewer than there are columns; the rest
    // read as "".
    return i < static_cast<int>(cells_.size()) ? cells_[i].text : std::string();
}

void ListItem::SetSubItems(int i, std::string v) {
    if (i < 1 || i >= owner_->ColumnHeaders().Count())
        vb::Raise(err::InvalidPropertyValue);
    cell(i).text = std::move(v);
    if (owner_->sorted_ && owner_->sortKey_ == i) owner_->Resort();
    owner_->RowChanged();
}

std::string ListItem::ColumnText(int column) const {
    // Column 1 is answered even when the list has no columns; column 3 reads sub-item 2 and takes
    // its range check.
    if (column == 1) return text_;
    return SubItems(column - 1);
}

void ListItem::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    owner_->RowChanged();
}

// The row keeps no flag of its own: the list's one pointer decides, so at most one row is
// selected.
bool ListItem::Selected() const { return owner_->selected_ == this; }

void ListItem::SetSelected(bool v) {
    // Passing false to a row that is not selected leaves the other row's selection alone.
    if (v) owner_->SetSelectedItem(this);
    else if (Selected()) owner_->SetSelectedItem(nullptr);
}

// Grows the row up to cell i, so cell(2) on an empty row creates 0, 1 and 2 with default looks.
// The reference holds only until the cells grow again.
ListItem::Cell& ListItem::cell(int i) {
    if (static_cast<int>(cells_.size()) <= i) cells_.resize(i + 1);
    return cells_[i];
}

// Reads without creating the cell; the fallback matches the default colour of a new Cell.
Color ListItem::cellColor(int i) const {
    return i < static_cast<int>(cells_.size()) ? cells_[i].color : vbWindowText;
}

bool ListItem::cellBold(int i) const { return i < static_cast<int>(cells_.size()) && cells_[i].bold; }

void ListItem::SetCellForeColor(int i, Color c) {
    cell(i).color = c;
    owner_->RowChanged();
}

void ListItem::SetCellBold(int i, bool v) {
    cell(i).bold = v;
    owner_->RowChanged();
}

void ListItem::SetSmallIcon(std::string key) {
    // Checked before the assignment, so a refused key leaves the old icon in place.
    owner_->CheckIcon(key);
    smallIcon_ = std::move(key);
    owner_->RowChanged();
}

void ListItem::EnsureVisible() { owner_->RowChanged(); }

// ---- ListItems ----

ListItem& ListView::ListItemList::Add(std::string key, std::string text, std::string smallIcon) {
    return Add(Count() + 1, std::move(key), std::move(text), std::move(smallIcon));
}

ListItem& ListView::ListItemList::Add(int index, std::string key, std::string text, std::string smallIcon) {
    // One past the last row is allowed and appends: with 3 rows, 4 is accepted and 5 raises.
    if (index < 1 || index > Count() + 1) OutOfBounds();
    detail::CheckKey(key);
    if (Exists(key)) NotUnique();
    owner_->CheckIcon(smallIcon);
    auto item = std::unique_ptr<ListItem>(new ListItem(*owner_));
    item->key_ = std::move(key);
    item->text_ = std::move(text);
    item->smallIcon_ = std::move(smallIcon);
    auto& ref = *item;
    auto& items = owner_->items_;
    items.insert(items.begin() + (index - 1), std::move(item));
    // In a sorted list `index` only settles the place among rows that compare equal, since the
    // sort is stable. With a sub-item as sort key the new row counts as "" until SetSubItems fills
    // it and sorts again.
    if (owner_->sorted_) owner_->Resort();
    owner_->RowChanged();
    return ref;
}

ListItem& ListView::ListItemList::Item(int index) const {
    if (index < 1 || index > Count()) OutOfBounds();
    return *owner_->items_[index - 1];
}

ListItem& ListView::ListItemList::Item(std::string_view key) const {
    for (auto& i : owner_->items_)
        if (!key.empty() && i->key_ == key) return *i;
    NotFound();
}

bool ListView::ListItemList::Exists(std::string_view key) const {
    if (key.empty()) return false;
    for (auto& i : owner_->items_)
        if (i->key_ == key) return true;
    return false;
}

void ListView::ListItemList::Remove(int index) {
    ListItem& item = Item(index);
    // Must precede the erase, which destroys the row and would leave the pointer dangling. No
    // neighbour is selected in its place.
    if (owner_->selected_ == &item) owner_->selected_ = nullptr;
    owner_->items_.erase(owner_->items_.begin() + (index - 1));
    owner_->RowChanged();
}

void ListView::ListItemList::Remove(std::string_view key) { Remove(Item(key).Index()); }

void ListView::ListItemList::Clear() {
    owner_->selected_ = nullptr;
    owner_->items_.clear();
    owner_->RowChanged();
}

// ---- ListView ----

ListView::ListView(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "ListView", kVisual | kFont | kTabbable) {
    SetWidth(3000);
    SetHeight(2000);
}

ListView::~ListView() = default;

void ListView::RowChanged() { Changed(); }

// Every path that sets an icon key comes here. An empty key needs no image list; any other needs
// one attached that already contains it.
void ListView::CheckIcon(const std::string& key) const {
    if (key.empty()) return;
    if (!smallIcons_) vb::Raise(err::ImageListNotInitialized);
    if (!smallIcons_->Exists(key)) NotFound();
}

void ListView::Resort() {
    int key = sortKey_;
    // Hands out references to avoid copying text on each comparison; the static empty string gives
    // rows with too few cells something lasting to refer to.
    auto textOf = [key](const ListItem& i) -> const std::string& {
        static const std::string empty;
        if (key == 0) return i.text_;
        return key < static_cast<int>(i.cells_.size()) ? i.cells_[key].text : empty;
    };
    bool descending = sortOrder_ == lvwDescending;
    // Descending flips the test instead of reversing the result, so equal rows keep their relative
    // order both ways. Only the owning pointers move, so row references and the selection stay
    // valid.
    std::stable_sort(items_.begin(), items_.end(), [&](const auto& a, const auto& b) {
        int c = vb::StrComp(textOf(*a), textOf(*b), vb::Compare::Text);
        return descending ? c > 0 : c < 0;
    });
}

void ListView::SetView(int v) { view_ = v; Changed(); }
void ListView::SetCheckboxes(bool v) { checkboxes_ = v; Changed(); }
void ListView::SetGridLines(bool v) { gridLines_ = v; Changed(); }
void ListView::SetFullRowSelect(bool v) { fullRowSelect_ = v; Changed(); }
void ListView::SetHideSelection(bool v) { hideSelection_ = v; Changed(); }
void ListView::SetMultiSelect(bool v) { multiSelect_ = v; Changed(); }
void ListView::SetLabelEdit(int v) { labelEdit_ = v; }
// Only the address is kept, so the image list must outlive its use here.
void ListView::SetSmallIcons(ImageList* list) { smallIcons_ = list; Changed(); }

// Turning sorting off leaves the rows as they stand; the earlier order is not remembered.
void ListView::SetSorted(bool v) {
    sorted_ = v;
    if (v) Resort();
    Changed();
}

void ListView::SetSortKey(int v) {
    // There is no upper limit: a key past every row's cells makes all rows compare as "", and the
    // stable sort then leaves them in place.
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    sortKey_ = v;
    if (sorted_) Resort();
    Changed();
}

void ListView::SetSortOrder(int v) {
    if (v != lvwAscending && v != lvwDescending) vb::Raise(err::InvalidPropertyValue);
    sortOrder_ = v;
    if (sorted_) Resort();
    Changed();
}

void ListView::SetSelectedItem(ListItem* item) {
    // Null is accepted and clears the selection; a row of another list is refused, as the pointer
    // must refer to a row owned here.
    if (item && &item->Owner() != this) vb::Raise(err::InvalidPropertyValue);
    if (selected_ == item) return;
    selected_ = item;
    Changed();
}

void ListView::ClickItem(ListItem& item) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    // When the focus is not obtained, neither the selection nor the events follow.
    if (!TakeFocus()) return;
    SetSelectedItem(&item);
    if (OnItemClick) OnItemClick(item);
    RaiseClick();
}

void ListView::CheckItem(ListItem& item, bool checked) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    item.SetChecked(checked);
    if (OnItemCheck) OnItemCheck(item);
}

void ListView::ClickColumn(ColumnHeader& column) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    if (OnColumnClick) OnColumnClick(column);
}

void ListView::MoveToItem(ListItem& item) {
    if (&item == selected_) return;
    // Selected before the handler runs, so the handler already sees this row as SelectedItem.
    SetSelectedItem(&item);
    if (OnItemClick) OnItemClick(item);
}

// In report view one line goes to the headers: a height of 2000 with lines of 200 gives 9 rows,
// against 10 in other views. A partly visible row is not counted, and the minimum of 1 keeps the
// page keys moving.
int ListView::RowsShown() const {
    const double line = Host().TextHeight("Ag", Font());
    if (line <= 0) return 1;
    const double room = Height() - (view_ == lvwReport ? line : 0);
    return std::max(1, static_cast<int>(room / line));
}

void ListView::FocusArrived() {
    if (!selected_ && !items_.empty()) SetSelectedItem(items_.front().get());
}

void ListView::DefaultKeyDown(int keyCode, int) {
    if (items_.empty()) return;
    int n = static_cast<int>(items_.size());
    // 0 stands for no selection, so Down, Up and Page Up all lead to row 1. Page Down needs its
    // own case, or it would jump past the first page. With 20 rows and 9 shown it goes from 5 to
    // 14, and from 15 to 20.
    int at = selected_ ? selected_->Index() : 0;
    int to = at;
    switch (keyCode) {
    case vbKeyDown: to = std::min(n, at + 1); break;
    case vbKeyUp: to = std::max(1, at - 1); break;
    case vbKeyPageDown: to = at == 0 ? 1 : std::min(n, at + RowsShown()); break;
    case vbKeyPageUp: to = std::max(1, at - RowsShown()); break;
    case vbKeyHome: to = 1; break;
    case vbKeyEnd: to = n; break;
    case vbKeySpace:
        if (checkboxes_ && selected_) {
            selected_->SetChecked(!selected_->Checked());
            if (OnItemCheck) OnItemCheck(*selected_);
        }
        return;
    default: return;
    }
    // At either end the target equals the current row, so no event is raised.
    if (to == at || to < 1) return;
    MoveToItem(*items_[to - 1]);
}

bool ListView::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "view") { out = static_cast<int32_t>(view_); return true; }
    if (k == "checkboxes") { out = checkboxes_; return true; }
    if (k == "gridlines") { out = gridLines_; return true; }
    if (k == "fullrowselect") { out = fullRowSelect_; return true; }
    if (k == "hideselection") { out = hideSelection_; return true; }
    if (k == "multiselect") { out = multiSelect_; return true; }
    if (k == "labeledit") { out = static_cast<int32_t>(labelEdit_); return true; }
    if (k == "sorted") { out = sorted_; return true; }
    if (k == "sortkey") { out = static_cast<int32_t>(sortKey_); return true; }
    if (k == "sortorder") { out = static_cast<int32_t>(sortOrder_); return true; }
    return Control::GetProp(k, out);
}

// Goes through the setters, so range checks and re-sorting apply to values set by name too. Names
// are compared in lower case, and unknown ones pass to Control.
bool ListView::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "view") SetView(detail::ToInt(v));
    else if (k == "checkboxes") SetCheckboxes(v.toBool());
    else if (k == "gridlines") SetGridLines(v.toBool());
    else if (k == "fullrowselect") SetFullRowSelect(v.toBool());
    else if (k == "hideselection") SetHideSelection(v.toBool());
    else if (k == "multiselect") SetMultiSelect(v.toBool());
    else if (k == "labeledit") SetLabelEdit(detail::ToInt(v));
    else if (k == "sorted") SetSorted(v.toBool());
    else if (k == "sortkey") SetSortKey(detail::ToInt(v));
    else if (k == "sortorder") SetSortOrder(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
