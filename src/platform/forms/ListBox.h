#pragma once

#include <string>

#include "forms/ListControl.h"

namespace forms {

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

    // Space ticks or clears the current item of a list with check boxes
    // (raising Click); other keys move as in every list.
    void DefaultKeyDown(int keyCode, int shift) override;

protected:
    // The first item becomes the current one (ListIndex 0, raising no Click
    // until the operator picks it).
    void FocusArrived() override;
    void ListIndexChanged() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    int multiSelect_ = 0;
    int style_ = 0;
};

}  // namespace forms
