#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

// A straight line drawn on the window (type name "Line"); its ends are in
// twips of its container.
class Line : public Control {
public:
    Line(Form& form, std::string name, int index = -1);
    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    void SetEnds(int x1, int y1, int x2, int y2);
    Color BorderColor() const { return borderColor_; }
    void SetBorderColor(Color c);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    int x1_ = 0, y1_ = 0, x2_ = 1000, y2_ = 0;
    Color borderColor_ = vbWindowText;
    int borderWidth_ = 1;
};

}  // namespace forms
