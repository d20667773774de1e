/*
 * Declares a control that shows a caption, together with the settings for its alignment, sizing,
 * wrapping, background and border. Typed setters and the by-name overrides GetProp and SetProp
 * both lead to this state.
 */
#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class Label : public Control {
public:
    Label(Form& form, std::string name, int index = -1);
    const std::string& Caption() const { return caption_; }
    // Raises Change when the caption differs.
    void SetCaption(std::string v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    int BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
    void SetBackStyle(int v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false;
    bool wordWrap_ = false;
    // A new label is opaque; one that should let its background show through needs
    // SetBackStyle(0).
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

}  // namespace forms
