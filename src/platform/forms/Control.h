#pragma once
// The base of every control on a window. A control belongs to one Form (which
// owns it), has the name it was designed with and, inside a control array,
// its Index. Geometry is in twips (1/1440 inch). Setters notify the current
// UI host so a drawing host can update; setting a value to what it already
// holds raises no event.
//
// Events are std::function hooks that the window wires to its handler
// methods in its constructor:
//     cmdConectar.OnClick = [this] { cmdConectar_Click(); };
//     txtRubro.OnKeyPress = [this](int& keyAscii) { txtRubro_KeyPress(keyAscii); };
// Arguments passed by reference (KeyAscii, KeyCode, Cancel) may be changed by
// the handler, as the window code expects.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/Constants.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

namespace forms {

class Form;
class ControlArrayBase;
struct Layout;

struct Font {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool operator==(const Font&) const = default;
};

// A picture is either a file path or the encoded bytes of an image file
// (PNG, JPEG, BMP, ICO); the drawing host decodes it.
struct Picture {
    std::string Path;
    std::vector<std::uint8_t> Bytes;
    bool IsEmpty() const { return Path.empty() && Bytes.empty(); }
    bool operator==(const Picture&) const = default;
};

// A path of this prefix and a name names one of the desktop's own pictures,
// which the drawing host takes from its style: "message-critical",
// "message-information", "message-question", "message-warning",
// "message-notice" (message-box size); "document", "document-cancelled",
// "document-approved", "document-invoice", "document-credit",
// "document-debit", "document-quotation", "document-work-order",
// "document-third-party", "document-purchase-order", "document-warranty"
// (small icons).
inline constexpr const char* kStockPicturePrefix = "stock:";
inline Picture StockPicture(const std::string& name) { return Picture{kStockPicturePrefix + name, {}}; }

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    // Index in its control array; -1 when the control is not in an array.
    int Index() const { return index_; }
    bool IsArrayElement() const { return index_ >= 0; }
    // The type name the runtime reports ("TextBox", "ListView" ...).
    const std::string& TypeName() const { return typeName_; }
    Form& Parent() const { return *form_; }

    // The frame, picture box or tab control that holds it; nullptr for the
    // window itself. `tab` is the page of a tab control (-1 otherwise).
    Control* Container() const { return container_; }
    int ContainerTab() const { return containerTab_; }
    void SetContainer(Control& container, int tab = -1);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    // Negative width or height keeps the current value.
    void Move(int left, int top, int width = -1, int height = -1);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    // Visible, and on the current page when its container is a tab control.
    // The one rule every host draws by.
    bool ShownInContainer() const;
    // Shown in its container, and so is every container up to the window.
    bool IsEffectivelyVisible() const;
    bool IsEffectivelyEnabled() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v);
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);
    // Column this control is bound to (the entry fields of a window are found by it).
    const std::string& DataField() const { return dataField_; }
    void SetDataField(std::string v);

    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    Color ForeColor() const { return foreColor_; }
    void SetForeColor(Color c);
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color c);
    const forms::Font& Font() const { return font_; }
    void SetFont(const forms::Font& f);

    // Whether the control can ever take the focus (labels, frames ... cannot).
    virtual bool CanFocus() const { return false; }
    // Moves the focus here: Validate on the control that has it (which may
    // keep it), LostFocus there, GotFocus here. Nothing happens when the
    // control already has the focus. Raises 5 when the control is hidden or
    // disabled, 438 for a control that takes no focus.
    void SetFocus();
    bool HasFocus() const;

    // The operator's click: takes the focus first (unless validation keeps
    // it elsewhere), then does what a click does to this kind of control.
    // A disabled or hidden control ignores it.
    void Click();
    void DblClick();

    // Repaint request; the host redraws the control.
    void Refresh();

    // Late-bound property access by name, without regard to case. A name the
    // control does not have raises 438, a read-only one 383 on assignment.
    vb::Variant Property(std::string_view name) const;
    void SetProperty(std::string_view name, const vb::Variant& value);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void()> OnChange;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;
    std::function<void(bool& cancel)> OnValidate;
    std::function<void(int& keyCode, int shift)> OnKeyDown;
    std::function<void(int& keyCode, int shift)> OnKeyUp;
    std::function<void(int& keyAscii)> OnKeyPress;

    // What the control does with a key no handler swallowed (typing into a
    // text box, moving in a list ...). Hosts and Form::PressKey call these.
    virtual void DefaultKeyDown(int keyCode, int shift);
    virtual void DefaultKeyPress(int keyAscii);

protected:
    // Traits say which of the common properties the kind of control has.
    enum Traits : unsigned {
        kVisual = 1,      // position, size, Visible, Enabled, ToolTipText
        kFont = 2,        // Font*, ForeColor, BackColor
        kBindable = 4,    // DataField
        kTabbable = 8,    // TabIndex, TabStop
    };
    Control(Form& form, std::string name, int index, std::string typeName, unsigned traits);

    // Tells the host that the control changed.
    virtual void Changed();
    // Moves the focus here as the operator's click does; false when the
    // control that has it kept it (Validate).
    bool TakeFocus();
    // The focus reached the control, from a key, a click or the program: a
    // list with rows and no current row makes its first row the current one,
    // the row its focus frame marks, so Enter and Space act on it.
    virtual void FocusArrived() {}
    void RaiseClick() { if (OnClick) OnClick(); }
    void RaiseChange() { if (OnChange) OnChange(); }
    // What the operator's click does beyond moving the focus.
    virtual void ClickAction() { RaiseClick(); }

    // Property access for this kind; `key` is lower case. Return false when
    // the property is not one of this kind's (the caller raises 438).
    virtual bool GetProp(const std::string& key, vb::Variant& out) const;
    virtual bool SetProp(const std::string& key, const vb::Variant& value);

private:
    friend class Form;
    friend class ControlArrayBase;
    friend void ApplyLayout(Control& control, const Layout& layout);
    Form* form_;
    std::string name_;
    int index_;
    std::string typeName_;
    unsigned traits_;
    Control* container_ = nullptr;
    int containerTab_ = -1;
    int left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    std::string toolTip_;
    std::string dataField_;
    int tabIndex_ = 0;
    bool tabStop_ = true;
    Color foreColor_ = vbWindowText;
    Color backColor_ = vbWindowBackground;
    forms::Font font_;
};

}  // namespace forms
