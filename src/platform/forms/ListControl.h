#pragma once
// Positions of list-box and combo-box items are 0-based; list-view items,
// columns and tree nodes are 1-based, as their collections number them.
// Collections raise 35600 for a position out of range, 35601 for a key that
// is absent, 35602 for a key already used and 35603 for a key that reads as
// a number.

#include <string>
#include <string_view>
#include <vector>

#include "forms/Control.h"

namespace forms {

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
    // The current item was set by the focus arriving, not yet picked.
    bool indexFromFocus_ = false;
    int newIndex_ = -1;
    bool sorted_ = false;
};

}  // namespace forms
