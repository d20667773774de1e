/*
 * Declares a control made of a caption and a border style, which starts at 1. Typed accessors and
 * the by-name overrides GetProp and SetProp both lead to this state.
 */
#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class Frame : public Control {
public:
    Frame(Form& form, std::string name, int index = -1);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    int borderStyle_ = 1;
};

}  // namespace forms
