#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

// Positions (SelStart, SelLength, MaxLength) count characters, not bytes.
class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }

    const std::string& Text() const { return text_; }
    // Raises Change only when the text differs; the caret goes to the start.
    // MaxLength limits typing only, as it does for code in the language.
    void SetText(std::string v);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    const std::string& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(std::string v);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    int ScrollBars() const { return scrollBars_; }  // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetScrollBars(int v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);

    int SelStart() const { return selStart_; }
    // Clamped to the text; clears the selection length.
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    std::string SelText() const;
    // Replaces the selection (raising Change when the text changes) and
    // leaves the caret after the inserted text.
    void SetSelText(const std::string& v);

    // Typing: Backspace, Delete and printable characters edit the text at the
    // selection, unless Locked; MaxLength refuses characters beyond it.
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(int keyAscii) override;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void ReplaceSelection(const std::string& with);
    std::string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    std::string passwordChar_;
    bool multiLine_ = false;
    int scrollBars_ = 0;
    int alignment_ = vbLeftJustify;
    int borderStyle_ = 1;
    int appearance_ = 1;
    int selStart_ = 0;
    int selLength_ = 0;
};

}  // namespace forms
