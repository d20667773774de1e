#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

// Option buttons in the same container form one group: selecting one clears
// the others of the group. A group is one tab stop (its selected option, or
// its first when none is selected); the arrow keys move the focus and the
// selection within it.
class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool Value() const { return value_; }
    // true: clears the siblings and raises Click when it was not selected.
    // false: clears it, no event.
    void SetValue(bool v);
    void DefaultKeyPress(int keyAscii) override;
    void DefaultKeyDown(int keyCode, int shift) override;
    // Whether Tab stops here: the option that stands for its group.
    bool StandsForGroup() const;

protected:
    void ClickAction() override { SetValue(true); }
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    bool value_ = false;
};

}  // namespace forms
