/*
 * Declares a control that holds a picture, with a stretch flag and a border style that starts at
 * 0.
 */
#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class Image : public Control {
public:
    Image(Form& form, std::string name, int index = -1);
    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    // The accessor Picture() hides the type's name inside this class, so the type needs its
    // forms:: prefix.
    forms::Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

}  // namespace forms
