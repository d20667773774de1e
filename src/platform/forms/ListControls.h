#pragma once
// Controls that hold rows: list box, combo box, list view, tree view and the
// flexible grid. Positions of list-box and combo-box items are 0-based;
// list-view items, columns and tree nodes are 1-based, as their collections
// number them. Collections raise 35600 for a position out of range, 35601
// for a key that is absent, 35602 for a key already used and 35603 for a
// key that reads as a number.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

class ImageList;

// Iterates a collection of owned objects as references.
template <class T>
class RefIterator {
public:
    using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
    explicit RefIterator(Base it) : it_(it) {}
    T& operator*() const { return **it_; }
    T* operator->() const { return it_->get(); }
    RefIterator& operator++() { ++it_; return *this; }
    bool operator==(const RefIterator& o) const { return it_ == o.it_; }

private:
    Base it_;
};

// Items of a list box or combo box.
class ListControl : public Control {
public:
    bool CanFocus() const override { return true; }
    // Adds at `index` (-1: the end, or its sorted place when Sorted); 5 for
    // an index beyond the end.
    void AddItem(std::string item, int index = -1);
    // 5 for an index out of range.
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // "" for an index out of range, as the language reads it.
    std::string List(int index) const;
    void SetList(int index, std::string item);
    long ItemData(int index) const;
    void SetItemData(int index, long value);
    // Position of the item added last.
    int NewIndex() const { return newIndex_; }
    // -1 when nothing is selected. Setting it raises Click when it changes;
    // an index outside -1..ListCount-1 raises 380.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    // The operator picks an item: as SetListIndex, after taking the focus.
    void Choose(int index);
    // Position of the first item equal to `text` (case-insensitive), -1 if none.
    int FindItem(std::string_view text) const;

protected:
    ListControl(Form& form, std::string name, int index, std::string typeName);
    struct Item {
        std::string text;
        long data = 0;
        bool selected = false;
    };
    // Runs after ListIndex changes (before Click): the combo box copies the text.
    virtual void ListIndexChanged() {}
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    std::vector<Item> items_;
    int listIndex_ = -1;
    int newIndex_ = -1;
    bool sorted_ = false;
};

class ListBox : public ListControl {
public:
    ListBox(Form& form, std::string name, int index = -1);
    // Text of the selected item ("" when none).
    std::string Text() const;
    int MultiSelect() const { return multiSelect_; }  // 0 none, 1 simple, 2 extended
    void SetMultiSelect(int v);
    int Style() const { return style_; }  // 0 standard, 1 check boxes
    void SetStyle(int v);
    bool Selected(int index) const;
    void SetSelected(int index, bool v);
    int SelCount() const;

protected:
    void ListIndexChanged() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    int multiSelect_ = 0;
    int style_ = 0;
};

class ComboBox : public ListControl {
public:
    ComboBox(Form& form, std::string name, int index = -1);
    int Style() const { return style_; }  // vbComboDropdown, vbComboSimple, vbComboDropdownList
    void SetStyle(int v);
    const std::string& Text() const { return text_; }
    // Raises Change when the text differs; the selection becomes the item of
    // that exact text, or none. A drop-down list only accepts the text of one
    // of its items (383 otherwise).
    void SetText(std::string v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);
    int SelStart() const { return selStart_; }
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    // Editable styles type into the text as a text box does.
    void DefaultKeyPress(int keyAscii) override;

protected:
    void ListIndexChanged() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    int style_ = vbComboDropdown;
    std::string text_;
    bool locked_ = false;
    int appearance_ = 1;
    int selStart_ = 0;
    int selLength_ = 0;
};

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

    std::function<void(ListItem&)> OnItemClick;
    std::function<void(ListItem&)> OnItemCheck;
    std::function<void(ColumnHeader&)> OnColumnClick;
    std::function<void(bool& cancel)> OnBeforeLabelEdit;
    std::function<void(bool& cancel, std::string& newText)> OnAfterLabelEdit;

    // Up and Down move the selection; Space toggles the check box.
    void DefaultKeyDown(int keyCode, int shift) override;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class ListItem;
    friend class ColumnHeader;
    void Resort();
    void RowChanged();
    void CheckIcon(const std::string& key) const;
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

class TreeView;

class Node {
public:
    // Position in the Nodes collection (order of adding), from 1.
    int Index() const;
    const std::string& Key() const { return key_; }
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    Node* Parent() const { return parent_; }
    const std::vector<Node*>& Children() const { return children_; }
    Node* Child() const { return children_.empty() ? nullptr : children_.front(); }
    Node* Next() const;
    Node* Previous() const;
    Node* Root() const;
    // Texts from the top node down, joined by the tree's path separator "\".
    std::string FullPath() const;
    bool Expanded() const { return expanded_; }
    void SetExpanded(bool v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    const std::string& Image() const { return image_; }
    void SetImage(std::string v);
    void EnsureVisible();
    TreeView& Owner() const { return *owner_; }

private:
    friend class TreeView;
    Node(TreeView& owner) : owner_(&owner) {}
    TreeView* owner_;
    std::string key_;
    std::string text_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    bool expanded_ = false;
    bool checked_ = false;
    std::string tag_;
    std::string image_;
};

class TreeView : public Control {
public:
    TreeView(Form& form, std::string name, int index = -1);
    ~TreeView() override;
    bool CanFocus() const override { return true; }

    class NodeList {
    public:
        // A node at the top level, after the last one.
        Node& Add(std::string key, std::string text, std::string image = {});
        // A node placed relative to another (tvwChild, tvwLast, tvwFirst,
        // tvwNext, tvwPrevious), given by key or by reference.
        Node& Add(std::string_view relativeKey, int relationship, std::string key, std::string text,
                  std::string image = {});
        Node& Add(Node& relative, int relationship, std::string key, std::string text,
                  std::string image = {});
        int Count() const { return static_cast<int>(owner_->all_.size()); }
        Node& Item(int index) const;
        Node& Item(std::string_view key) const;
        bool Exists(std::string_view key) const;
        // Removes the node with everything below it.
        void Remove(std::string_view key);
        void Remove(int index);
        void Clear();
        auto begin() const { return RefIterator<Node>(owner_->all_.cbegin()); }
        auto end() const { return RefIterator<Node>(owner_->all_.cend()); }

    private:
        friend class TreeView;
        explicit NodeList(TreeView* owner) : owner_(owner) {}
        TreeView* owner_;
    };

    NodeList& Nodes() { return nodes_; }

    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    int LineStyle() const { return lineStyle_; }
    void SetLineStyle(int v);
    int Style() const { return style_; }
    void SetStyle(int v);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    int LabelEdit() const { return labelEdit_; }
    void SetLabelEdit(int v);
    double Indentation() const { return indentation_; }
    void SetIndentation(double v);
    ImageList* ImageListControl() const { return images_; }
    void SetImageList(ImageList* list);

    Node* SelectedItem() const { return selected_; }
    // Selects from code: raises no event.
    void SetSelectedItem(Node* node);

    // The operator's actions: a click on a node selects it and raises
    // NodeClick; a click on its check box raises NodeCheck; expanding or
    // collapsing raises Expand / Collapse.
    void ClickNode(Node& node);
    void CheckNode(Node& node, bool checked);
    void ExpandNode(Node& node, bool expanded);

    std::function<void(Node&)> OnNodeClick;
    std::function<void(Node&)> OnNodeCheck;
    std::function<void(Node&)> OnExpand;
    std::function<void(Node&)> OnCollapse;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Node;
    Node& Insert(Node* relative, int relationship, std::string key, std::string text, std::string image);
    void RemoveNode(Node* node);
    std::vector<std::unique_ptr<Node>> all_;  // in the order of adding
    std::vector<Node*> roots_;
    NodeList nodes_{this};
    bool checkboxes_ = false;
    int lineStyle_ = 0;
    int style_ = 7;
    bool hideSelection_ = true;
    int labelEdit_ = 0;
    double indentation_ = 566;
    ImageList* images_ = nullptr;
    Node* selected_ = nullptr;
};

// The flexible grid. Rows and columns are 0-based and include the fixed ones.
class FlexGrid : public Control {
public:
    FlexGrid(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    int Rows() const { return rows_; }
    void SetRows(int v);
    int Cols() const { return cols_; }
    void SetCols(int v);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int v);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int v);
    // 381 for a cell outside the grid.
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string v);
    // Cell `index` counted row by row (index / Cols, index % Cols).
    std::string TextArray(int index) const;
    void SetTextArray(int index, std::string v);
    // Current cell (30009 / 30010 when out of range) and its text.
    int Row() const { return row_; }
    void SetRow(int v);
    int Col() const { return col_; }
    void SetCol(int v);
    std::string Text() const { return TextMatrix(row_, col_); }
    void SetText(std::string v) { SetTextMatrix(row_, col_, std::move(v)); }
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // A row from tab-separated cell texts, at `index` (-1 the end).
    void AddItem(const std::string& tabbedText, int index = -1);
    void RemoveItem(int index);
    // Empties every cell; the shape stays.
    void Clear();

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void Reshape(int rows, int cols);
    void CheckCell(int row, int col) const;
    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1;
    std::vector<std::vector<std::string>> cells_;
    std::vector<int> colWidth_, colAlign_, rowHeight_;
};

}  // namespace forms
