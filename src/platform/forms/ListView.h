#pragma once
// Positions of list-box and combo-box items are 0-based; list-view items,
// columns and tree nodes are 1-based, as their collections number them.
// Collections raise 35600 for a position out of range, 35601 for a key that
// is absent, 35602 for a key already used and 35603 for a key that reads as
// a number.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"
#include "forms/RefIterator.h"

namespace forms {

class ImageList;

class ListView;

class ColumnHeader {
public:
    int Index() const { return index_; }
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    double Width() const { return width_; }
    void SetWidth(double v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    // Place in the display order, from 1 (the operator may drag columns).
    int Position() const { return position_; }
    void SetPosition(int v);
    // Left edge inside the list: the widths of the columns before it.
    double Left() const;
    ListView& Owner() const { return *owner_; }

private:
    friend class ListView;
    ColumnHeader(ListView& owner) : owner_(&owner) {}
    ListView* owner_;
    int index_ = 0;
    std::string key_;
    std::string text_;
    double width_ = 1440;
    int alignment_ = 0;
    int position_ = 0;
};

class ListItem {
public:
    // Position in the list's present order, from 1.
    int Index() const;
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    // Text of column i + 1 (i from 1). An index beyond the columns raises 380;
    // a sub-item never set reads "".
    std::string SubItems(int i) const;
    void SetSubItems(int i, std::string v);
    // Text of column `column` (1 is Text, n > 1 sub-item n - 1).
    std::string ColumnText(int column) const;
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    // Look of the item's own text (column 1) and of each sub-item's cell.
    Color ForeColor() const { return cellColor(0); }
    void SetForeColor(Color c) { SetCellForeColor(0, c); }
    bool Bold() const { return cellBold(0); }
    void SetBold(bool v) { SetCellBold(0, v); }
    Color SubItemForeColor(int i) const { return cellColor(i); }
    void SetSubItemForeColor(int i, Color c) { SetCellForeColor(i, c); }
    bool SubItemBold(int i) const { return cellBold(i); }
    void SetSubItemBold(int i, bool v) { SetCellBold(i, v); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    // Key of the picture in the list's SmallIcons image list ("" none).
    const std::string& SmallIcon() const { return smallIcon_; }
    void SetSmallIcon(std::string key);
    void EnsureVisible();
    ListView& Owner() const { return *owner_; }

private:
    friend class ListView;
    ListItem(ListView& owner) : owner_(&owner) {}
    struct Cell {
        std::string text;
        Color color = vbWindowText;
        bool bold = false;
    };
    Color cellColor(int i) const;
    bool cellBold(int i) const;
    void SetCellForeColor(int i, Color c);
    void SetCellBold(int i, bool v);
    Cell& cell(int i);
    ListView* owner_;
    std::string key_;
    std::string text_;
    std::vector<Cell> cells_;  // [0] holds the look of the item's own text
    bool checked_ = false;
    std::string tag_;
    std::string smallIcon_;
};

class ListView : public Control {
public:
    ListView(Form& form, std::string name, int index = -1);
    ~ListView() override;
    bool CanFocus() const override { return true; }

    class ColumnHeaderList {
    public:
        ColumnHeader& Add(std::string key, std::string text, double width = 1440, int alignment = 0);
        ColumnHeader& Add(std::string text) { return Add({}, std::move(text)); }
        int Count() const { return static_cast<int>(owner_->columns_.size()); }
        ColumnHeader& Item(int index) const;
        ColumnHeader& Item(std::string_view key) const;
        void Remove(int index);
        void Clear();
        auto begin() const { return RefIterator<ColumnHeader>(owner_->columns_.cbegin()); }
        auto end() const { return RefIterator<ColumnHeader>(owner_->columns_.cend()); }

    private:
        friend class ListView;
        explicit ColumnHeaderList(ListView* owner) : owner_(owner) {}
        ListView* owner_;
    };

    class ListItemList {
    public:
        // Appends (or inserts at its sorted place when the list is Sorted).
        ListItem& Add(std::string key, std::string text, std::string smallIcon = {});
        // Inserts at position `index` (1-based).
        ListItem& Add(int index, std::string key, std::string text, std::string smallIcon = {});
        int Count() const { return static_cast<int>(owner_->items_.size()); }
        ListItem& Item(int index) const;
        ListItem& Item(std::string_view key) const;
        bool Exists(std::string_view key) const;
        void Remove(int index);
        void Remove(std::string_view key);
        void Clear();
        auto begin() const { return RefIterator<ListItem>(owner_->items_.cbegin()); }
        auto end() const { return RefIterator<ListItem>(owner_->items_.cend()); }

    private:
        friend class ListView;
        explicit ListItemList(ListView* owner) : owner_(owner) {}
        ListView* owner_;
    };

    ColumnHeaderList& ColumnHeaders() { return columnHeaders_; }
    ListItemList& ListItems() { return listItems_; }

    int View() const { return view_; }
    void SetView(int v);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool v);
    bool FullRowSelect() const { return fullRowSelect_; }
    void SetFullRowSelect(bool v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    int LabelEdit() const { return labelEdit_; }  // 0 automatic, 1 manual
    void SetLabelEdit(int v);
    ImageList* SmallIcons() const { return smallIcons_; }
    void SetSmallIcons(ImageList* list);

    // With Sorted on, the rows keep themselves in order of column SortKey
    // (0 the item text, k sub-item k), as text without regard to case.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    int SortKey() const { return sortKey_; }
    void SetSortKey(int v);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int v);

    ListItem* SelectedItem() const { return selected_; }
    // Selects from code: raises no event.
    void SetSelectedItem(ListItem* item);

    // The operator's actions: a click on a row (selects it, raises ItemClick
    // then Click), a click on a check box (raises ItemCheck), a click on a
    // column header (raises ColumnClick).
    void ClickItem(ListItem& item);
    void CheckItem(ListItem& item, bool checked);
    void ClickColumn(ColumnHeader& column);
    // The operator's keys reach a row: it becomes the selected one and
    // raises ItemClick (no Click); nothing when it is selected already.
    void MoveToItem(ListItem& item);

    std::function<void(ListItem&)> OnItemClick;
    std::function<void(ListItem&)> OnItemCheck;
    std::function<void(ColumnHeader&)> OnColumnClick;
    std::function<void(bool& cancel)> OnBeforeLabelEdit;
    std::function<void(bool& cancel, std::string& newText)> OnAfterLabelEdit;

    // Up and Down move the selection a row, Page Down and Page Up a page (the
    // rows the list shows), Home and End to the first and last row; Space
    // toggles the check box.
    void DefaultKeyDown(int keyCode, int shift) override;

protected:
    // The first row becomes the selected one, as from code (no event).
    void FocusArrived() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class ListItem;
    friend class ColumnHeader;
    void Resort();
    void RowChanged();
    void CheckIcon(const std::string& key) const;
    // The rows the height holds below the column headers, in lines of the
    // list's font as the host measures them; at least one.
    int RowsShown() const;
    std::vector<std::unique_ptr<ColumnHeader>> columns_;
    std::vector<std::unique_ptr<ListItem>> items_;
    ColumnHeaderList columnHeaders_{this};
    ListItemList listItems_{this};
    int view_ = lvwIcon;
    bool checkboxes_ = false;
    bool gridLines_ = false;
    bool fullRowSelect_ = false;
    bool hideSelection_ = true;
    bool multiSelect_ = false;
    int labelEdit_ = 0;
    ImageList* smallIcons_ = nullptr;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = lvwAscending;
    ListItem* selected_ = nullptr;
};

}  // namespace forms
