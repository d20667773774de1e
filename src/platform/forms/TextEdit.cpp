/*
 * Implements text box editing. Key presses go from DefaultKeyPress to detail::TypeKey, while
 * Delete and SetSelText use the member ReplaceSelection; both paths end in
 * detail::ReplaceSelection, which rebuilds the text and moves the caret. Caret and selection count
 * characters and have to stay inside the text, so their setters clamp. After an edit Changed() is
 * called first, then RaiseChange() if the text differs.
 */
#include <algorithm>

#include "forms/Controls.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace detail {

// With "hello", selStart 1 and selLength 3, inserting "X" gives "hXo" and puts the caret at 2. The
// text is rebuilt first because it needs the old selection.
void ReplaceSelection(std::string& text, int& selStart, int& selLength, const std::string& with) {
    text = Chars(text, 0, selStart) + with + Chars(text, selStart + selLength);
    selStart += CharCount(with);
    selLength = 0;
}

// Returns whether the text changed, and leaves raising Change to the caller. The caret may move
// even when the result is false, as when a selected "a" is replaced by typing "a".
bool TypeKey(std::string& text, int& selStart, int& selLength, int keyAscii, int maxLength, bool multiLine) {
    std::string before = text;
    if (keyAscii == vbKeyBack) {
        // Without a selection, Backspace selects the character before the caret and deletes that:
        // "abc" with the caret at 2 becomes "ac". At the start nothing happens.
        if (selLength == 0 && selStart > 0) {
            --selStart;
            selLength = 1;
        }
        if (selLength > 0) ReplaceSelection(text, selStart, selLength, "");
        return text != before;
    }
    std::string typed;
    if (keyAscii == vbKeyReturn) {
        if (!multiLine) return false;
        // A line break is two characters, so it is refused whole when MaxLength leaves room for
        // one.
        typed = "\r\n";
    } else if (keyAscii < 32) {
        return false;
    } else {
        typed = vb::Utf8Of(static_cast<char32_t>(keyAscii));
    }
    // Selected characters are about to go, so they free their room: with 5 of 5 used and 2
    // selected, one typed character gives 4 and is accepted.
    if (maxLength > 0 && CharCount(text) - selLength + CharCount(typed) > maxLength) return false;
    ReplaceSelection(text, selStart, selLength, typed);
    return text != before;
}

}  // namespace detail

TextBox::TextBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "TextBox", kVisual | kFont | kBindable | kTabbable) {}

void TextBox::SetText(std::string v) {
    // Setting the same text also keeps the caret and selection.
    if (text_ == v) return;
    text_ = std::move(v);
    // Reset before the notifications, so a Change handler does not meet a selection that belongs
    // to the old text.
    selStart_ = 0;
    selLength_ = 0;
    Changed();
    RaiseChange();
}

void TextBox::SetMaxLength(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    maxLength_ = v;
}

void TextBox::SetLocked(bool v) { locked_ = v; Changed(); }
void TextBox::SetPasswordChar(std::string v) { passwordChar_ = std::move(v); Changed(); }
void TextBox::SetMultiLine(bool v) { multiLine_ = v; Changed(); }
void TextBox::SetScrollBars(int v) { scrollBars_ = v; Changed(); }
void TextBox::SetAlignment(int v) { alignment_ = v; Changed(); }
void TextBox::SetBorderStyle(int v) { borderStyle_ = v; Changed(); }
void TextBox::SetAppearance(int v) { appearance_ = v; Changed(); }

void TextBox::SetSelStart(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    selStart_ = std::min(v, detail::CharCount(text_));
    selLength_ = 0;
    Changed();
}

void TextBox::SetSelLength(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    // Keeps selStart_ + selLength_ within the text: in "abc" with the caret at 2, a length of 5
    // becomes 1.
    selLength_ = std::min(v, detail::CharCount(text_) - selStart_);
    Changed();
}

std::string TextBox::SelText() const { return detail::Chars(text_, selStart_, selLength_); }

void TextBox::SetSelText(const std::string& v) { ReplaceSelection(v); }

// Checks neither Locked nor MaxLength; the typing methods do that themselves. Changed() runs even
// for equal text because the caret may have moved.
void TextBox::ReplaceSelection(const std::string& with) {
    std::string before = text_;
    detail::ReplaceSelection(text_, selStart_, selLength_, with);
    Changed();
    if (text_ != before) RaiseChange();
}

void TextBox::DefaultKeyDown(int keyCode, int) {
    int length = detail::CharCount(text_);
    switch (keyCode) {
    case vbKeyDelete:
        // Locked stops only the deletion here; the caret keys below still work.
        if (locked_) return;
        if (selLength_ == 0 && selStart_ < length) selLength_ = 1;
        if (selLength_ > 0) ReplaceSelection("");
        break;
    case vbKeyLeft: SetSelStart(std::max(0, selStart_ - 1)); break;
    // Counts from the end of the selection: start 1 and length 2 lead to 4, or to the end of a
    // shorter text.
    case vbKeyRight: SetSelStart(std::min(length, selStart_ + selLength_ + 1)); break;
    case vbKeyHome: SetSelStart(0); break;
    case vbKeyEnd: SetSelStart(length); break;
    default: break;
    }
}

void TextBox::DefaultKeyPress(int keyAscii) {
    if (locked_) return;
    bool changed = detail::TypeKey(text_, selStart_, selLength_, keyAscii, maxLength_, multiLine_);
    Changed();
    if (changed) RaiseChange();
}

// Keys are compared exactly, so they have to arrive in lower case; names not listed go on to
// Control.
bool TextBox::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "text") { out = text_; return true; }
    if (k == "maxlength") { out = static_cast<int32_t>(maxLength_); return true; }
    if (k == "locked") { out = locked_; return true; }
    if (k == "passwordchar") { out = passwordChar_; return true; }
    if (k == "multiline") { out = multiLine_; return true; }
    if (k == "scrollbars") { out = static_cast<int32_t>(scrollBars_); return true; }
    if (k == "alignment") { out = static_cast<int32_t>(alignment_); return true; }
    if (k == "borderstyle") { out = static_cast<int32_t>(borderStyle_); return true; }
    if (k == "appearance") { out = static_cast<int32_t>(appearance_); return true; }
    if (k == "selstart") { out = static_cast<int32_t>(selStart_); return true; }
    if (k == "sellength") { out = static_cast<int32_t>(selLength_); return true; }
    if (k == "seltext") { out = SelText(); return true; }
    return Control::GetProp(k, out);
}

// Goes through the setters, so values set by name get the same clamping, errors and Change events
// as direct calls.
bool TextBox::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "text") SetText(v.toString());
    else if (k == "maxlength") SetMaxLength(detail::ToInt(v));
    else if (k == "locked") SetLocked(v.toBool());
    else if (k == "passwordchar") SetPasswordChar(v.toString());
    else if (k == "alignment") SetAlignment(detail::ToInt(v));
    else if (k == "borderstyle") SetBorderStyle(detail::ToInt(v));
    else if (k == "appearance") SetAppearance(detail::ToInt(v));
    else if (k == "selstart") SetSelStart(detail::ToInt(v));
    else if (k == "sellength") SetSelLength(detail::ToInt(v));
    else if (k == "seltext") SetSelText(v.toString());
    else if (k == "multiline" || k == "scrollbars") return false;  // design-time only
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
