#pragma once

#include <string>

#include "forms/Control.h"

namespace forms {

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    // Enter presses the Default button, Escape the Cancel button.
    bool Default() const { return default_; }
    void SetDefault(bool v);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool v);
    int Style() const { return style_; }  // 0 standard, 1 graphical
    void SetStyle(int v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);
    const forms::Picture& Picture() const { return picture_; }
    void SetPicture(forms::Picture p);
    // Setting Value to true raises Click, as code does to press a button.
    void SetValue(bool v);
    void DefaultKeyPress(int keyAscii) override;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    bool default_ = false;
    bool cancel_ = false;
    int style_ = 0;
    int appearance_ = 1;
    forms::Picture picture_;
};

}  // namespace forms
