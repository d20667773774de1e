#pragma once
// A window. A window is a class derived from Form that owns its controls,
// places them with their design records (forms/Layout.h) in its constructor,
// sets the few design properties outside the record, wires their event hooks
// to its handler methods and overrides the Form_* events it handles
// (database/frmAcceso is the model window).
//
// Life cycle: Load raises Form_Load once; Show loads when needed, shows the
// window (centred when StartUpPosition asks for it) and raises Form_Resize
// (first show), Form_Activate and GotFocus of the first control in tab
// order. A modal Show returns when the window is hidden or unloaded; the host
// runs the nested loop. Unload raises Form_QueryUnload and Form_Unload,
// either of which may cancel it.

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/BarControls.h"
#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/Layout.h"
#include "forms/ListControls.h"
#include "forms/PictureBox.h"

namespace forms {

class Form;

class ControlArrayBase {
public:
    virtual ~ControlArrayBase() = default;
    const std::string& Name() const { return name_; }
    int Count() const { return static_cast<int>(elements_.size()); }
    bool Exists(int index) const { return elements_.count(index) != 0; }
    // 0 / -1 for an empty array.
    int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    std::vector<Control*> Elements() const;
    Control& Element(int index) const;  // 340 when absent
    // Unloads an element loaded at run time; 362 for a design element.
    void Unload(int index);

protected:
    ControlArrayBase(Form& form, std::string name) : form_(&form), name_(std::move(name)) {}
    // Registers a new element: for Load, copies the common properties of the
    // lowest element and leaves it hidden.
    Control& Register(std::unique_ptr<Control> c, bool runtime);
    Form* form_;
    std::string name_;
    std::map<int, Control*> elements_;
    std::set<int> runtime_;
};

// Elements of one control array, addressed by their index as OptOrigen(3).
template <class T>
class ControlArray : public ControlArrayBase {
public:
    ControlArray(Form& form, std::string name) : ControlArrayBase(form, std::move(name)) {}

    T& operator()(int index) const { return static_cast<T&>(Element(index)); }
    // A design element (the window's constructor adds them).
    T& Add(int index) { return static_cast<T&>(Register(Make(index), false)); }
    // A new element at run time; 360 when the index is already loaded.
    T& Load(int index) { return static_cast<T&>(Register(Make(index), true)); }

    class Iterator {
    public:
        using Base = std::map<int, Control*>::const_iterator;
        explicit Iterator(Base it) : it_(it) {}
        T& operator*() const { return static_cast<T&>(*it_->second); }
        Iterator& operator++() { ++it_; return *this; }
        bool operator==(const Iterator& o) const { return it_ == o.it_; }

    private:
        Base it_;
    };
    // Elements in index order.
    Iterator begin() const { return Iterator(elements_.begin()); }
    Iterator end() const { return Iterator(elements_.end()); }

private:
    std::unique_ptr<Control> Make(int index) { return std::make_unique<T>(*form_, name_, index); }
};

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    void Load();
    bool IsLoaded() const { return loaded_; }
    // vbModeless or vbModal. Showing modally a window already shown raises 400.
    void Show(int mode = vbModeless);
    void Hide();
    // Returns false when Form_QueryUnload or Form_Unload cancelled it.
    bool Unload(int unloadMode = vbFormCode);
    // The operator closes the window with its close box.
    bool Close() { return Unload(vbFormControlMenu); }
    // The window that has the focus among the program's windows.
    static Form* ActiveForm();

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v);
    void SetTop(int v);
    // Raise Form_Resize while loaded.
    void SetWidth(int v);
    void SetHeight(int v);
    void Move(int left, int top, int width = -1, int height = -1);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int v);
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool v);
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool v);
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool v);
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool v);
    bool AlwaysOnTop() const { return alwaysOnTop_; }
    void SetAlwaysOnTop(bool v);
    // 0 transparent .. 255 opaque.
    int Opacity() const { return opacity_; }
    void SetOpacity(int v);
    int StartUpPosition() const { return startUpPosition_; }
    void SetStartUpPosition(int v);
    int WindowState() const { return windowState_; }
    void SetWindowState(int v);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v);
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const forms::Picture& Icon() const { return icon_; }
    void SetIcon(forms::Picture p);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    const forms::Font& Font() const { return font_; }
    void SetFont(const forms::Font& f);
    // Styling hook (the skin): a style sheet the drawing host applies.
    const std::string& StyleSheet() const { return styleSheet_; }
    void SetStyleSheet(std::string v);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    // Centres the window on the screen.
    void CenterOnScreen();
    void Refresh();

    // Text size in the window's font, in twips, measured by the host.
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;

    Control* ActiveControl() const { return active_; }
    // Every control in the window's control order (the order of creation).
    const std::vector<Control*>& Controls() const { return order_; }
    // By name without regard to case, and index for array elements; nullptr
    // when there is none.
    Control* FindControl(std::string_view name, int index = -1) const;

    // Late-bound access to the window's own properties (Caption, Left, Top,
    // Width, Height, BorderStyle, WindowState, Visible, Enabled, KeyPreview,
    // ControlBox, Name, Tag); 438 for any other.
    vb::Variant Property(std::string_view name) const;
    void SetProperty(std::string_view name, const vb::Variant& value);

    // Keyboard input, for the host and for tests. The Dispatch calls raise
    // the events only (the window first when KeyPreview is on, then the
    // control with the focus) and return the key as the handlers left it
    // (0: swallowed). PressKey is a whole keystroke: Tab moves the focus,
    // Enter presses the Default button (or the focused button), Escape the
    // Cancel button; other keys raise KeyDown, KeyPress for a key that types
    // a character, the control's own handling, and KeyUp.
    int DispatchKeyDown(int keyCode, int shift);
    int DispatchKeyPress(int keyAscii);
    int DispatchKeyUp(int keyCode, int shift);
    void PressKey(int keyCode, int shift = 0);
    // Whether Alt with the key (Shift allowed, not Ctrl) is an access key of
    // the window: the letter or digit that a visible, enabled button, check
    // box or option button marks with "&" in its caption. PressKey takes it
    // without key events: the only control with that key acts as clicked;
    // where several share it, each press moves the focus to the next of them
    // in tab order and clicks none.
    bool IsAccessKey(int keyCode, int shift) const;
    // Types each character as a KeyPress (with the control's own handling).
    void TypeText(std::string_view text);

    // Event entry points for the host when the operator switches windows.
    void Activate();

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(bool& /*cancel*/, int /*unloadMode*/) {}
    virtual void Form_Unload(bool& /*cancel*/) {}
    virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
    virtual void Form_KeyPress(int& /*keyAscii*/) {}
    virtual void Form_KeyUp(int& /*keyCode*/, int /*shift*/) {}

protected:
    // Creates a control owned by the window; it joins the control order.
    template <class T>
    T& New(std::string name) {
        return static_cast<T&>(Adopt(std::make_unique<T>(*this, std::move(name), -1)));
    }
    // A control array with its design elements, created here so that they
    // take this place in the control order.
    template <class T>
    ControlArray<T>& NewArray(std::string name, std::initializer_list<int> indexes = {}) {
        auto a = std::make_unique<ControlArray<T>>(*this, std::move(name));
        auto& ref = *a;
        arrays_.push_back(std::move(a));
        for (int i : indexes) ref.Add(i);
        return ref;
    }

    // Design placement, one line per control (see forms/Layout.h).
    template <class T>
    static T& Place(T& control, const Layout& layout) {
        ApplyLayout(control, layout);
        return control;
    }
    // Creates design element `index` of an array and places it.
    template <class T>
    static T& Place(ControlArray<T>& array, int index, const Layout& layout) {
        return Place(array.Add(index), layout);
    }

private:
    friend class Control;
    friend class ControlArrayBase;
    Control& Adopt(std::unique_ptr<Control> c);
    void Destroy(Control& c);
    // Focus change with Validate / LostFocus / GotFocus; false when the
    // control that has the focus kept it. A focus that comes from the
    // keyboard (Tab, Shift+Tab, the first focus of a shown window) selects
    // the whole text of the control it reaches. Every focus shows the current
    // row of a list (Control::FocusArrived).
    bool MoveFocus(Control* target, bool fromKeyboard = false);
    void FocusNext(int direction);
    // The controls that take the access key, in tab order.
    std::vector<Control*> AccessKeyControls(int keyCode) const;
    void PressAccessKey(int keyCode);
    Control* FirstFocusable() const;
    bool Focusable(const Control& c) const;
    // Whether Tab stops at the control (one option per group).
    bool IsTabStop(const Control& c) const;
    void NotifyChanged();
    void Deactivated();

    std::string name_;
    std::vector<std::unique_ptr<Control>> owned_;
    std::vector<Control*> order_;
    std::vector<std::unique_ptr<ControlArrayBase>> arrays_;
    Control* active_ = nullptr;
    bool loaded_ = false;
    bool visible_ = false;
    bool shownOnce_ = false;
    std::string caption_;
    int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    int borderStyle_ = vbSizable;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool showInTaskbar_ = true;
    bool alwaysOnTop_ = false;
    int opacity_ = 255;
    int startUpPosition_ = vbStartUpWindowsDefault;
    int windowState_ = vbNormal;
    bool keyPreview_ = false;
    bool enabled_ = true;
    forms::Picture icon_;
    Color backColor_ = vbButtonFace;
    forms::Font font_;
    std::string styleSheet_;
    std::string tag_;
};

}  // namespace forms
