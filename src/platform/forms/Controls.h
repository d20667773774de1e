#pragma once
// The simple controls: labels, text boxes, buttons, check and option boxes,
// frames, images, image lists, lines, scroll bars, progress bars and timers. Lists, trees and
// grids are in ListControls.h, the picture box in PictureBox.h, tabs, status
// bar and the suite's toolbar in BarControls.h.

#include <memory>
#include <string>
#include <vector>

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
    int backStyle_ = 1;
    int borderStyle_ = 0;
};

// Positions (SelStart, SelLength, MaxLength) count characters, not bytes.
class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }

    const std::string& Text() const { return text_; }
    // Raises Change only when the text differs; the caret goes to the start.
    // MaxLength limits typing only, as it does for code in the language.
    void SetText(std::string v);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    const std::string& PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(std::string v);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v);
    int ScrollBars() const { return scrollBars_; }  // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetScrollBars(int v);
    int Alignment() const { return alignment_; }
    void SetAlignment(int v);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    int Appearance() const { return appearance_; }
    void SetAppearance(int v);

    int SelStart() const { return selStart_; }
    // Clamped to the text; clears the selection length.
    void SetSelStart(int v);
    int SelLength() const { return selLength_; }
    void SetSelLength(int v);
    std::string SelText() const;
    // Replaces the selection (raising Change when the text changes) and
    // leaves the caret after the inserted text.
    void SetSelText(const std::string& v);

    // Typing: Backspace, Delete and printable characters edit the text at the
    // selection, unless Locked; MaxLength refuses characters beyond it.
    void DefaultKeyDown(int keyCode, int shift) override;
    void DefaultKeyPress(int keyAscii) override;

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void ReplaceSelection(const std::string& with);
    std::string text_;
    int maxLength_ = 0;
    bool locked_ = false;
    std::string passwordChar_;
    bool multiLine_ = false;
    int scrollBars_ = 0;
    int alignment_ = vbLeftJustify;
    int borderStyle_ = 1;
    int appearance_ = 1;
    int selStart_ = 0;
    int selLength_ = 0;
};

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

// Option buttons in the same container form one group: selecting one clears
// the others of the group.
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

protected:
    void ClickAction() override { SetValue(true); }
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    std::string caption_;
    bool value_ = false;
};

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
    forms::Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

// A picture list for other controls (list view icons, animation frames).
// Images are numbered from 1 and may carry a key.
class ImageList : public Control {
public:
    struct ListImage {
        int Index = 0;
        std::string Key;
        forms::Picture Picture;
    };
    ImageList(Form& form, std::string name, int index = -1);

    // Adds at `index` (1-based; -1 the end). A key that is not unique raises
    // 35602, a numeric key 35603.
    ListImage& Add(forms::Picture picture, std::string key = {}, int index = -1);
    int Count() const { return static_cast<int>(images_.size()); }
    // By position (35600 when out of range) or by key (35601 when absent).
    const ListImage& Item(int index) const;
    const ListImage& Item(std::string_view key) const;
    bool Exists(std::string_view key) const;
    void Remove(int index);
    void Clear();
    int ImageWidth() const { return imageWidth_; }
    int ImageHeight() const { return imageHeight_; }
    void SetImageSize(int width, int height);

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void Renumber();
    std::vector<std::unique_ptr<ListImage>> images_;
    int imageWidth_ = 0, imageHeight_ = 0;
};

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

// The host fires the timer every Interval milliseconds while it is enabled,
// its interval is above 0 and its window is loaded.
class Timer : public Control {
public:
    Timer(Form& form, std::string name, int index = -1);
    ~Timer() override;
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    // Enabled is Control's; a change re-registers the timer with the host.
    bool Running() const;
    std::function<void()> OnTimer;
    // Called by the host when the interval has elapsed.
    void Fire();

protected:
    void Changed() override;
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    friend class Form;
    void Sync();
    int interval_ = 0;
    bool registered_ = false;
};

}  // namespace forms
