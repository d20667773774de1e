#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

// A horizontal scroll bar (type name "HScrollBar"). Setting Value raises
// Change when it differs; a value outside Min..Max raises 380.
class HScrollBar : public Control {
public:
    HScrollBar(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    int Min() const { return min_; }
    void SetMin(int v);
    int Max() const { return max_; }
    void SetMax(int v);
    int Value() const { return value_; }
    void SetValue(int v);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int v);
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    int min_ = 0, max_ = 32767, value_ = 0;
    int smallChange_ = 1, largeChange_ = 1;
};

}  // namespace forms
