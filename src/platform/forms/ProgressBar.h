/*
 * Keeps a position between two bounds, 0 in a range of 0 to 100 at first; reads return the fields
 * directly, while changes go through the setters or, by property name, through SetProp.
 */
#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class ProgressBar : public Control {
public:
    ProgressBar(Form& form, std::string name, int index = -1);
    double Min() const { return min_; }
    double Max() const { return max_; }
    double Value() const { return value_; }
    // Min must stay below Max; a value outside Min..Max raises 380.
    void SetMin(double v);
    void SetMax(double v);
    void SetValue(double v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace forms
