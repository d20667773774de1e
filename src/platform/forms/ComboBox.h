#pragma once

#include <string>

#include "forms/ListControl.h"

namespace forms {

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

}  // namespace forms
