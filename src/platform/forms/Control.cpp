/*
 * Implements the behaviour shared by the window's controls, plus a few text helpers that count in
 * characters instead of bytes. Setters store a value and, where it affects the drawing, pass
 * through Changed() to the current host. Clicks and focus requests first test the whole container
 * chain, then go through the Form, which holds the one active control. Late-bound access by name
 * lowers the name and hands it to the virtual GetProp and SetProp, where the trait bits decide
 * which common properties exist.
 */
#include "forms/Control.h"

#include <cctype>

#include "forms/BarControls.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "forms/Layout.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace detail {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int CharCount(std::string_view s) { return static_cast<int>(vb::Len(s)); }

// Steps over n characters and returns the byte position reached. A count past the end stops at
// s.size(), and zero or a negative count gives 0.
size_t ByteOffset(std::string_view s, int n) {
    size_t pos = 0;
    for (int i = 0; i < n && pos < s.size(); ++i) vb::NextCodePoint(s, pos);
    return pos;
}

// A negative length takes everything from start on. The second offset is measured from the first:
// if the character at 1 is two bytes wide after a one-byte one, start 1 and length 1 give from =
// 1, to = 3.
std::string Chars(std::string_view s, int start, int length) {
    size_t from = ByteOffset(s, start);
    if (length < 0) return std::string(s.substr(from));
    size_t to = from + ByteOffset(s.substr(from), length);
    return std::string(s.substr(from, to - from));
}

// An empty key passes; a key that reads as a number, such as "12", raises 35603.
void CheckKey(const std::string& key) {
    if (!key.empty() && vb::IsNumeric(vb::Variant(key))) vb::Raise(err::InvalidKey);
}

}  // namespace detail

Control::Control(Form& form, std::string name, int index, std::string typeName, unsigned traits)
    : form_(&form), name_(std::move(name)), index_(index), typeName_(std::move(typeName)), traits_(traits) {
    // tabStop_ starts out true, so kinds without the tab trait have to clear it here.
    if (!(traits_ & kTabbable)) tabStop_ = false;
}

Control::~Control() = default;

// With no current host the new value is simply stored and nobody is told.
void Control::Changed() {
    if (auto* h = CurrentHost()) h->ControlChanged(*this);
}

// Both must sit on the same form, and a control cannot hold itself, since the visibility and
// enabled tests climb container_ recursively and would never end.
void Control::SetContainer(Control& container, int tab) {
    if (&container.Parent() != form_ || &container == this)
        vb::Raise(err::InvalidPropertyValue);
    container_ = &container;
    containerTab_ = tab;
    Changed();
}

void Control::SetLeft(int v) { if (left_ != v) { left_ = v; Changed(); } }
void Control::SetTop(int v) { if (top_ != v) { top_ = v; Changed(); } }
// Zero is accepted. A negative width raises 380 before anything is stored, whereas Move reads it
// as "keep the current one".
void Control::SetWidth(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    if (width_ != v) { width_ = v; Changed(); }
}
void Control::SetHeight(int v) {
    if (v < 0) vb::Raise(err::InvalidPropertyValue);
    if (height_ != v) { height_ = v; Changed(); }
}

// Collects up to four changes into one notification, so the host updates once instead of once per
// coordinate.
void Control::Move(int left, int top, int width, int height) {
    bool changed = left_ != left || top_ != top;
    left_ = left;
    top_ = top;
    if (width >= 0 && width != width_) { width_ = width; changed = true; }
    if (height >= 0 && height != height_) { height_ = height; changed = true; }
    if (changed) Changed();
}

void Control::SetVisible(bool v) { if (visible_ != v) { visible_ = v; Changed(); } }
void Control::SetEnabled(bool v) { if (enabled_ != v) { enabled_ = v; Changed(); } }

bool Control::ShownInContainer() const {
    if (!visible_) return false;
    // A control placed in a tab control with page -1 belongs to no single page and shows whichever
    // page is current.
    if (auto* tabs = dynamic_cast<const SSTab*>(container_); tabs && containerTab_ >= 0)
        return tabs->Tab() == containerTab_;
    return true;
}

bool Control::IsEffectivelyVisible() const {
    if (!ShownInContainer()) return false;
    return container_ ? container_->IsEffectivelyVisible() : true;
}

// A null container, an empty caption or a negative tab index leaves that setting as it was. The
// caption is tried first, then the text, so one layout field serves both kinds of control; a
// control that accepts neither raises an error.
void ApplyLayout(Control& c, const Layout& l) {
    if (l.Container) c.SetContainer(*l.Container, l.Tab);
    c.Move(l.Left, l.Top, l.Width, l.Height);
    if (!l.Caption.empty()) {
        const vb::Variant text(l.Caption);
        if (!c.SetProp("caption", text) && !c.SetProp("text", text))
            vb::Raise(vb::err::PropertyNotSupported);
    }
    if (l.TabIndex >= 0) c.SetTabIndex(l.TabIndex);
}

// Unlike the visibility test, the climb ends by asking the form itself, so disabling the window
// disables its controls.
bool Control::IsEffectivelyEnabled() const {
    if (!enabled_) return false;
    return container_ ? container_->IsEffectivelyEnabled() : form_->Enabled();
}

// Tag, DataField, TabIndex and TabStop are stored without notifying the host.
void Control::SetTag(std::string v) { tag_ = std::move(v); }
void Control::SetToolTipText(std::string v) { if (toolTip_ != v) { toolTip_ = std::move(v); Changed(); } }
void Control::SetDataField(std::string v) { dataField_ = std::move(v); }
void Control::SetTabIndex(int v) { tabIndex_ = v; }
void Control::SetTabStop(bool v) { tabStop_ = v; }
void Control::SetForeColor(Color c) { if (foreColor_ != c) { foreColor_ = c; Changed(); } }
void Control::SetBackColor(Color c) { if (backColor_ != c) { backColor_ = c; Changed(); } }
void Control::SetFont(const forms::Font& f) { if (!(font_ == f)) { font_ = f; Changed(); } }

void Control::SetFocus() {
    if (!CanFocus()) vb::Raise(vb::err::PropertyNotSupported);
    // Tested before visibility, so a control that already has the focus returns quietly even when
    // hidden or disabled.
    if (HasFocus()) return;
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled())
        vb::Raise(vb::err::InvalidProcedureCall);
    form_->MoveFocus(this);
}

// A control that takes no focus answers true, so its click goes ahead while the focus stays where
// it was.
bool Control::TakeFocus() { return !CanFocus() || form_->MoveFocus(this); }

bool Control::HasFocus() const { return form_->active_ == this; }

void Control::Click() {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    if (!TakeFocus()) return;
    ClickAction();
}

void Control::DblClick() {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    Click();
    if (OnDblClick) OnDblClick();
}

void Control::Refresh() { Changed(); }

void Control::DefaultKeyDown(int, int) {}
void Control::DefaultKeyPress(int) {}

vb::Variant Control::Property(std::string_view name) const {
    vb::Variant v;
    if (!GetProp(detail::Lower(name), v))
        vb::Raise(vb::err::PropertyNotSupported);
    return v;
}

void Control::SetProperty(std::string_view name, const vb::Variant& value) {
    std::string key = detail::Lower(name);
    if (SetProp(key, value)) return;
    vb::Variant dummy;
    // The refused name is read back to choose the error: "name" can be read but not set, so it
    // raises 383, while an unknown name raises 438. Reading "index" outside an array raises 343
    // from GetProp itself.
    if (GetProp(key, dummy)) vb::Raise(err::ReadOnlyProperty);
    vb::Raise(vb::err::PropertyNotSupported);
}

// A property whose trait is missing falls through to false, exactly like an unknown name.
bool Control::GetProp(const std::string& key, vb::Variant& out) const {
    if (key == "name") { out = name_; return true; }
    if (key == "index") {
        if (!IsArrayElement()) vb::Raise(err::NotAnArray);
        out = static_cast<int32_t>(index_);
        return true;
    }
    if (key == "tag") { out = tag_; return true; }
    if (traits_ & kVisual) {
        if (key == "left") { out = static_cast<int32_t>(left_); return true; }
        if (key == "top") { out = static_cast<int32_t>(top_); return true; }
        if (key == "width") { out = static_cast<int32_t>(width_); return true; }
        if (key == "height") { out = static_cast<int32_t>(height_); return true; }
        if (key == "visible") { out = visible_; return true; }
        if (key == "enabled") { out = enabled_; return true; }
        if (key == "tooltiptext") { out = toolTip_; return true; }
    }
    if (traits_ & kFont) {
        if (key == "forecolor") { out = static_cast<int32_t>(foreColor_); return true; }
        if (key == "backcolor") { out = static_cast<int32_t>(backColor_); return true; }
        if (key == "fontname") { out = font_.Name; return true; }
        if (key == "fontsize") { out = font_.Size; return true; }
        if (key == "fontbold") { out = font_.Bold; return true; }
        if (key == "fontitalic") { out = font_.Italic; return true; }
        if (key == "fontunderline") { out = font_.Underline; return true; }
    }
    if ((traits_ & kBindable) && key == "datafield") { out = dataField_; return true; }
    if (traits_ & kTabbable) {
        if (key == "tabindex") { out = static_cast<int32_t>(tabIndex_); return true; }
        if (key == "tabstop") { out = tabStop_; return true; }
    }
    return false;
}

// Assignments go through the public setters, so range checks and host notifications apply here
// too.
bool Control::SetProp(const std::string& key, const vb::Variant& v) {
    if (key == "tag") { SetTag(v.toString()); return true; }
    if (traits_ & kVisual) {
        if (key == "left") { SetLeft(detail::ToInt(v)); return true; }
        if (key == "top") { SetTop(detail::ToInt(v)); return true; }
        if (key == "width") { SetWidth(detail::ToInt(v)); return true; }
        if (key == "height") { SetHeight(detail::ToInt(v)); return true; }
        if (key == "visible") { SetVisible(v.toBool()); return true; }
        if (key == "enabled") { SetEnabled(v.toBool()); return true; }
        if (key == "tooltiptext") { SetToolTipText(v.toString()); return true; }
    }
    if (traits_ & kFont) {
        // Read as 64 bits and then narrowed, so a system colour given as the positive 2147483663
        // (0x8000000F) becomes -2147483633, the same bits as vbButtonFace.
        if (key == "forecolor") { SetForeColor(static_cast<Color>(v.toLongLong())); return true; }
        if (key == "backcolor") { SetBackColor(static_cast<Color>(v.toLongLong())); return true; }
        if (key.rfind("font", 0) == 0) {
            // Changes one field of a copy and lets SetFont compare the whole, so an equal font
            // notifies nobody. An unknown name beginning with "font" returns false before anything
            // is stored.
            forms::Font f = font_;
            if (key == "fontname") f.Name = v.toString();
            else if (key == "fontsize") f.Size = v.toDouble();
            else if (key == "fontbold") f.Bold = v.toBool();
            else if (key == "fontitalic") f.Italic = v.toBool();
            else if (key == "fontunderline") f.Underline = v.toBool();
            else return false;
            SetFont(f);
            return true;
        }
    }
    if ((traits_ & kBindable) && key == "datafield") { SetDataField(v.toString()); return true; }
    if (traits_ & kTabbable) {
        if (key == "tabindex") { SetTabIndex(detail::ToInt(v)); return true; }
        if (key == "tabstop") { SetTabStop(v.toBool()); return true; }
    }
    return false;
}

}  // namespace forms
