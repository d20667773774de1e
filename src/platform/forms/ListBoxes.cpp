/*
 * Implements the item list shared by list and combo boxes, and what each of the two adds to it.
 * SetListIndex is the normal path for a new current item: it stores the index, calls the virtual
 * ListIndexChanged, reports the change and raises Click last. ListBox uses that hook to keep its
 * selected flags in step, ComboBox to copy the item into its text. Code that must not raise Click
 * writes listIndex_ directly.
 */
#include <algorithm>

#include "forms/Form.h"
#include "forms/ListControls.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {
// AddItem and RemoveItem report a bad position with this error; the accessors of a single item use
// BadIndex.
[[noreturn]] void BadCall() { vb::Raise(vb::err::InvalidProcedureCall); }
[[noreturn]] void BadIndex() { vb::Raise(err::InvalidPropertyArrayIndex); }
}  // namespace

// ---- items shared by list and combo boxes ----

ListControl::ListControl(Form& form, std::string name, int index, std::string typeName)
    : Control(form, std::move(name), index, std::move(typeName), kVisual | kFont | kBindable | kTabbable) {}

// An index of -1 means the end, or the sorted place when sorting is on. An explicit index is used
// as given, even in a sorted list.
void ListControl::AddItem(std::string item, int index) {
    int n = ListCount();
    if (index < -1 || index > n) BadCall();
    if (index == -1) {
        index = n;
        if (sorted_)
            for (int i = 0; i < n; ++i)
                if (vb::StrComp(item, items_[i].text, vb::Compare::Text) < 0) {
                    index = i;
                    break;
                }
    }
    items_.insert(items_.begin() + index, Item{std::move(item)});
    newIndex_ = index;
    // Keeps the same item current after the shift: with item 1 current, an insertion at 1 makes
    // the index 2. No Click is raised, as the choice has not changed.
    if (listIndex_ >= index) ++listIndex_;
    Changed();
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) BadCall();
    items_.erase(items_.begin() + index);
    // Removing the current item leaves none current and runs the hook without Click; removing an
    // earlier one only moves the index down.
    if (listIndex_ == index) {
        listIndex_ = -1;
        indexFromFocus_ = false;
        ListIndexChanged();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    Changed();
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    indexFromFocus_ = false;
    newIndex_ = -1;
    // Runs even if no item was current, so that a combo box also loses text that was typed freely.
    ListIndexChanged();
    Changed();
}

std::string ListControl::List(int index) const {
    // Returns an empty text instead of raising, because ListBox::Text and
    // ComboBox::ListIndexChanged pass -1 when no item is current.
    if (index < 0 || index >= ListCount()) return {};
    return items_[index].text;
}

void ListControl::SetList(int index, std::string item) {
    if (index < 0 || index >= ListCount()) BadIndex();
    items_[index].text = std::move(item);
    // A combo box holds a copy of the current item's text, which the hook refreshes.
    if (index == listIndex_) ListIndexChanged();
    Changed();
}

long ListControl::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) BadIndex();
    return items_[index].data;
}

void ListControl::SetItemData(int index, long value) {
    if (index < 0 || index >= ListCount()) BadIndex();
    items_[index].data = value;
}

void ListControl::SetListIndex(int index) {
    if (index < -1 || index >= ListCount()) vb::Raise(err::InvalidPropertyValue);
    // Setting the index it already has raises no Click. Choose depends on knowing this.
    if (index == listIndex_) return;
    listIndex_ = index;
    indexFromFocus_ = false;
    // The hook runs before Click, so a handler already reads the new text and selected flags.
    ListIndexChanged();
    Changed();
    RaiseClick();
}

void ListControl::SetSorted(bool v) {
    sorted_ = v;
    // Turning sorting off keeps the present order.
    if (!v) return;
    // Sorting moves the items, so the current one is looked up again by its text; its index may
    // change without a Click.
    std::string current = listIndex_ >= 0 ? items_[listIndex_].text : std::string();
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return vb::StrComp(a.text, b.text, vb::Compare::Text) < 0;
    });
    if (listIndex_ >= 0)
        for (int i = 0; i < ListCount(); ++i)
            if (items_[i].text == current) { listIndex_ = i; break; }
    Changed();
}

void ListControl::Choose(int index) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    // Focus comes before the selection: it can call FocusArrived, which may make item 0 current
    // and set indexFromFocus_.
    if (!TakeFocus()) return;
    // A click on the item the focus made current is still the operator's pick.
    if (indexFromFocus_ && index == listIndex_) {
        // SetListIndex would return early for this unchanged index, so Click is raised here. With
        // the flag cleared, a second click on the same item raises nothing.
        indexFromFocus_ = false;
        RaiseClick();
        return;
    }
    SetListIndex(index);
}

int ListControl::FindItem(std::string_view text) const {
    // The first match wins, ignoring case.
    for (int i = 0; i < ListCount(); ++i)
        if (vb::EqualsNoCase(items_[i].text, text)) return i;
    return -1;
}

void ListControl::DefaultKeyDown(int keyCode, int) {
    int n = ListCount();
    if (n == 0) return;
    switch (keyCode) {
    // With no current item, -1, Down selects item 0 and Up does nothing.
    case vbKeyDown: if (listIndex_ < n - 1) SetListIndex(listIndex_ + 1); break;
    case vbKeyUp: if (listIndex_ > 0) SetListIndex(listIndex_ - 1); break;
    case vbKeyHome: SetListIndex(0); break;
    case vbKeyEnd: SetListIndex(n - 1); break;
    default: break;
    }
}

bool ListControl::GetProp(const std::string& k, vb::Variant& out) const {
    // Names are compared in lower case exactly, so the key must arrive in lower case.
    if (k == "listindex") { out = static_cast<int32_t>(listIndex_); return true; }
    if (k == "listcount") { out = static_cast<int32_t>(ListCount()); return true; }
    if (k == "newindex") { out = static_cast<int32_t>(newIndex_); return true; }
    if (k == "sorted") { out = sorted_; return true; }
    return Control::GetProp(k, out);
}

bool ListControl::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "listindex") { SetListIndex(detail::ToInt(v)); return true; }
    // These names can be read but not set here; false is returned without asking Control.
    if (k == "listcount" || k == "newindex" || k == "sorted") return false;
    return Control::SetProp(k, v);
}

// ---- ListBox ----

ListBox::ListBox(Form& form, std::string name, int index) : ListControl(form, std::move(name), index, "ListBox") {}

std::string ListBox::Text() const { return List(listIndex_); }

void ListBox::SetMultiSelect(int v) { multiSelect_ = v; Changed(); }
void ListBox::SetStyle(int v) { style_ = v; Changed(); }

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) BadIndex();
    return items_[index].selected;
}

void ListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= ListCount()) BadIndex();
    // In a plain single-selection list the flag follows the current item, so the change goes
    // through SetListIndex. With multiple selection or check boxes the flags are independent and
    // listIndex_ stays as it is.
    if (multiSelect_ == 0 && style_ == 0) {
        if (v) SetListIndex(index);
        else if (index == listIndex_) SetListIndex(-1);
        return;
    }
    if (items_[index].selected == v) return;
    items_[index].selected = v;
    Changed();
    RaiseClick();
}

int ListBox::SelCount() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.selected; }));
}

void ListBox::DefaultKeyDown(int keyCode, int shift) {
    if (keyCode == vbKeySpace) {
        if (style_ == 1 && listIndex_ >= 0) SetSelected(listIndex_, !Selected(listIndex_));
        // Space ends here in every style, even when there is nothing to tick.
        return;
    }
    ListControl::DefaultKeyDown(keyCode, shift);
}

void ListBox::FocusArrived() {
    if (listIndex_ >= 0 || ListCount() == 0) return;
    // Written directly because SetListIndex would raise Click. The flag lets Choose recognise the
    // operator's first click on this item.
    listIndex_ = 0;
    indexFromFocus_ = true;
    ListIndexChanged();
    Changed();
}

void ListBox::ListIndexChanged() {
    // With multiple selection or check boxes, moving the current item must not disturb the flags
    // already set.
    if (multiSelect_ != 0 || style_ != 0) return;
    for (int i = 0; i < ListCount(); ++i) items_[i].selected = i == listIndex_;
}

bool ListBox::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "text") { out = Text(); return true; }
    if (k == "multiselect") { out = static_cast<int32_t>(multiSelect_); return true; }
    if (k == "style") { out = static_cast<int32_t>(style_); return true; }
    if (k == "selcount") { out = static_cast<int32_t>(SelCount()); return true; }
    return ListControl::GetProp(k, out);
}

bool ListBox::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "text") {
        // A text that matches no item leaves the selection alone, yet the property counts as
        // handled.
        int i = FindItem(v.toString());
        if (i >= 0) SetListIndex(i);
        return true;
    }
    if (k == "multiselect" || k == "style" || k == "selcount") return false;
    return ListControl::SetProp(k, v);
}

// ---- ComboBox ----

ComboBox::ComboBox(Form& form, std::string name, int index)
    : ListControl(form, std::move(name), index, "ComboBox") {}

void ComboBox::SetStyle(int v) { style_ = v; Changed(); }
void ComboBox::SetLocked(bool v) { locked_ = v; Changed(); }
void ComboBox::SetAppearance(int v) { appearance_ = v; Changed(); }

void ComboBox::SetText(std::string v) {
    int match = FindItem(v);
    // A drop-down list accepts only the text of an existing item and raises Click through
    // SetListIndex, not Change.
    if (style_ == vbComboDropdownList) {
        if (match < 0) vb::Raise(err::ReadOnlyProperty, "La propiedad 'Text' es de sólo lectura");
        SetListIndex(match);
        return;
    }
    if (text_ == v) return;
    text_ = std::move(v);
    // Set directly, so free text raises Change but no Click. With items "Rojo" and "Verde",
    // setting "verde" keeps that spelling and gives index 1.
    listIndex_ = match;
    selStart_ = 0;
    selLength_ = 0;
    Changed();
    RaiseChange();
}

void ComboBox::SetSelStart(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    selStart_ = std::min(v, detail::CharCount(text_));
    // Moving the start drops the selection, so set the start first and the length afterwards.
    selLength_ = 0;
    Changed();
}

void ComboBox::SetSelLength(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    // Limited to the characters after the start: with "hola" and start 3, a length of 5 becomes 1.
    selLength_ = std::min(v, detail::CharCount(text_) - selStart_);
    Changed();
}

void ComboBox::ListIndexChanged() {
    text_ = List(listIndex_);
    selStart_ = 0;
    selLength_ = 0;
}

void ComboBox::DefaultKeyPress(int keyAscii) {
    if (style_ == vbComboDropdownList || locked_) return;
    bool changed = detail::TypeKey(text_, selStart_, selLength_, keyAscii, 0, false);
    Changed();
    if (changed) {
        // Typing keeps the index in step with the text, -1 when no item matches, and raises Change
        // without Click.
        listIndex_ = FindItem(text_);
        RaiseChange();
    }
}

bool ComboBox::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "text") { out = text_; return true; }
    if (k == "style") { out = static_cast<int32_t>(style_); return true; }
    if (k == "locked") { out = locked_; return true; }
    if (k == "appearance") { out = static_cast<int32_t>(appearance_); return true; }
    if (k == "selstart") { out = static_cast<int32_t>(selStart_); return true; }
    if (k == "sellength") { out = static_cast<int32_t>(selLength_); return true; }
    return ListControl::GetProp(k, out);
}

bool ComboBox::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "text") SetText(v.toString());
    else if (k == "locked") SetLocked(v.toBool());
    else if (k == "appearance") SetAppearance(detail::ToInt(v));
    else if (k == "selstart") SetSelStart(detail::ToInt(v));
    else if (k == "sellength") SetSelLength(detail::ToInt(v));
    else if (k == "style") return false;
    else return ListControl::SetProp(k, v);
    return true;
}

}  // namespace forms
