#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class CheckBox : public Control {
public:
    CheckBox(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int Value() const { return value_; }  // vbUnchecked, vbChecked, vbGrayed
    // Raises Click when the value changes; other values than 0..2 raise 380.
    void SetValue(int v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    void DefaultKeyPress(int keyAscii) override;

protected:
    // The operator's click: checked becomes unchecked, anything else checked.
    void ClickAction() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    int value_ = vbUnchecked;
    int alignment_ = vbLeftJustify;
};

}  // namespace forms
