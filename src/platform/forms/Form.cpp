/*
 * Runs a window from loading to unloading, owns its controls and routes focus and keystrokes among
 * them. owned_ holds the controls, order_ lists them by creation, and active_ points at the one
 * with the focus; gActiveForm and gLiveForms are shared by the windows of the program. State is
 * generally stored before the host is told and before a handler runs, because a handler may hide,
 * unload or refocus the window; the code therefore tests the state again after such calls. A
 * keystroke enters at PressKey, which tries Tab, access keys and default buttons before the
 * ordinary key events.
 */
#include "forms/Form.h"

#include <algorithm>

#include "forms/Host.h"
#include "forms/OptionButton.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {

Form* gActiveForm = nullptr;
std::vector<Form*> gLiveForms;

// Compares addresses without following them, so it can be asked about a window that has already
// been destroyed.
bool IsLive(Form* f) { return std::find(gLiveForms.begin(), gLiveForms.end(), f) != gLiveForms.end(); }

// The character a key types, 0 for keys that type none.
int AsciiOf(int keyCode, int shift) {
    if (keyCode >= vbKeyA && keyCode <= vbKeyA + 25) {
        // Ctrl is tested before Shift, so Ctrl+C and Ctrl+Shift+C both give 3. Without Ctrl, the C
        // key gives 67 with Shift and 99 without.
        if (shift & vbCtrlMask) return keyCode - vbKeyA + 1;
        return (shift & vbShiftMask) ? keyCode : keyCode + 32;
    }
    if (keyCode >= vbKey0 && keyCode <= vbKey0 + 9) return keyCode;
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad0 + 9) return keyCode - vbKeyNumpad0 + '0';
    switch (keyCode) {
    case vbKeyBack: case vbKeyReturn: case vbKeyEscape: case vbKeySpace: return keyCode;
    case 106: return '*';
    case 107: return '+';
    case 109: return '-';
    case 110: return '.';
    case 111: return '/';
    default: return 0;
    }
}

// A text box or an editable combo reached from the keyboard has its whole
// text selected, so what the operator types replaces it; a click leaves the
// caret where it lands.
void SelectWholeText(Control& c) {
    if (auto* box = dynamic_cast<TextBox*>(&c)) {
        box->SetSelStart(0);
        box->SetSelLength(detail::CharCount(box->Text()));
    } else if (auto* combo = dynamic_cast<ComboBox*>(&c); combo && combo->Style() != vbComboDropdownList) {
        combo->SetSelStart(0);
        combo->SetSelLength(detail::CharCount(combo->Text()));
    }
}

// The key code of the letter or digit a caption marks with "&" ("&&" is a
// plain "&"); 0 when it marks none.
int AccessKeyOf(const Control& c) {
    // Only these three control types can have an access key; for other controls the pointer stays
    // null and the result is 0.
    const std::string* caption = nullptr;
    if (auto* b = dynamic_cast<const CommandButton*>(&c)) caption = &b->Caption();
    else if (auto* k = dynamic_cast<const CheckBox*>(&c)) caption = &k->Caption();
    else if (auto* o = dynamic_cast<const OptionButton*>(&c)) caption = &o->Caption();
    if (!caption) return 0;
    // The bound leaves a lone "&" at the end unread. The first "&" that is not doubled decides:
    // "Sa&ve" gives the code of V, and "A && &B" skips the pair and gives B. If the marked
    // character is neither a letter nor a digit, the result is 0 even when another mark follows.
    for (size_t i = 0; i + 1 < caption->size(); ++i) {
        if ((*caption)[i] != '&') continue;
        const char ch = (*caption)[++i];
        if (ch == '&') continue;
        if (ch >= 'a' && ch <= 'z') return ch - 'a' + vbKeyA;
        if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) return ch;
        return 0;
    }
    return 0;
}

[[noreturn]] void NoSuchProperty() {
    vb::Raise(vb::err::PropertyNotSupported);
}

}  // namespace

// ---- control arrays ----

std::vector<Control*> ControlArrayBase::Elements() const {
    // A copy in index order, so a caller can unload elements while looping over it; the pointer to
    // an unloaded element must not be used again.
    std::vector<Control*> out;
    for (auto& [i, c] : elements_) out.push_back(c);
    return out;
}

Control& ControlArrayBase::Element(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end())
        vb::Raise(err::ControlArrayElementMissing,
                  "El elemento '" + std::to_string(index) + "' de la matriz de controles no existe");
    return *it->second;
}

// Index checks come before anything is stored, so a refused element changes neither the array nor
// the window.
Control& ControlArrayBase::Register(std::unique_ptr<Control> c, bool runtime) {
    int index = c->Index();
    if (index < 0) vb::Raise(err::InvalidPropertyValue);
    if (Exists(index)) vb::Raise(err::ObjectAlreadyLoaded);
    if (runtime && !elements_.empty()) {
        // A loaded element starts as a hidden copy of the lowest one.
        const Control& model = *elements_.begin()->second;
        // Copied before Adopt, so the host first sees the element with its final size, colours and
        // hidden state. The tab index is not copied: Adopt gives tabbable controls a new one.
        c->container_ = model.container_;
        c->containerTab_ = model.containerTab_;
        c->left_ = model.left_;
        c->top_ = model.top_;
        c->width_ = model.width_;
        c->height_ = model.height_;
        c->enabled_ = model.enabled_;
        c->foreColor_ = model.foreColor_;
        c->backColor_ = model.backColor_;
        c->font_ = model.font_;
        c->toolTip_ = model.toolTip_;
        c->tabStop_ = model.tabStop_;
        c->visible_ = false;
    }
    Control& ref = form_->Adopt(std::move(c));
    elements_[index] = &ref;
    // This record is what lets Unload tell a run-time element from a design element.
    if (runtime) runtime_.insert(index);
    return ref;
}

// The array forgets the element before Destroy frees it, so elements_ never holds a dangling
// pointer. The reference stays usable after the erase because the map stores only a pointer to the
// control.
void ControlArrayBase::Unload(int index) {
    Control& c = Element(index);
    if (!runtime_.count(index)) vb::Raise(err::CannotUnloadDesignElement);
    elements_.erase(index);
    runtime_.erase(index);
    form_->Destroy(c);
}

// ---- form ----

Form::Form(std::string name) : name_(std::move(name)) { gLiveForms.push_back(this); }

// Raises no unload events. Leaving gLiveForms makes IsLive answer false for this address, which
// Show and Activate rely on when they hold a pointer to an earlier window.
Form::~Form() {
    if (auto* h = CurrentHost()) h->FormDestroyed(*this);
    if (gActiveForm == this) gActiveForm = nullptr;
    gLiveForms.erase(std::remove(gLiveForms.begin(), gLiveForms.end(), this), gLiveForms.end());
    active_ = nullptr;
}

Form* Form::ActiveForm() { return gActiveForm; }

Control& Form::Adopt(std::unique_ptr<Control> c) {
    // The new tab index is one above the highest among the tabbable controls: after 0, 1 and 5
    // comes 6. Gaps are not filled.
    if (c->traits_ & Control::kTabbable) {
        int next = 0;
        for (Control* o : order_)
            if (o->traits_ & Control::kTabbable) next = std::max(next, o->tabIndex_ + 1);
        c->tabIndex_ = next;
    }
    Control& ref = *c;
    // Growing owned_ moves the smart pointers but not the controls, so the raw pointers in order_
    // and in the control arrays stay valid.
    owned_.push_back(std::move(c));
    order_.push_back(&ref);
    if (auto* h = CurrentHost()) h->ControlAdded(ref);
    if (auto* t = dynamic_cast<Timer*>(&ref)) t->Sync();
    return ref;
}

void Form::Destroy(Control& c) {
    // The focus is dropped without Validate or LostFocus.
    if (active_ == &c) active_ = nullptr;
    // Controls placed inside this one move to its own container; otherwise their container_ would
    // point at freed memory.
    for (Control* o : order_)
        if (o->container_ == &c) o->container_ = c.container_;
    // The host is told while the control still exists. The erase from owned_ must come last
    // because it frees the control.
    if (auto* h = CurrentHost()) h->ControlRemoved(c);
    order_.erase(std::remove(order_.begin(), order_.end(), &c), order_.end());
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == &c; }),
                 owned_.end());
}

void Form::Load() {
    if (loaded_) return;
    // Set before Form_Load runs, so a handler that calls Load or Show does not raise Form_Load a
    // second time.
    loaded_ = true;
    // Makes the next Show count as the first again, with start-up placement and Form_Resize.
    shownOnce_ = false;
    if (auto* h = CurrentHost()) h->FormLoaded(*this);
    for (Control* c : order_)
        if (auto* t = dynamic_cast<Timer*>(c)) t->Sync();
    Form_Load();
}

void Form::Show(int mode) {
    Load();
    if (!loaded_) return;  // Form_Load unloaded it
    bool modal = mode == vbModal;
    // Tested before anything is changed, so a window already on screen stays as it is.
    if (modal && visible_) vb::Raise(400);
    // Taken before Activate replaces gActiveForm; it serves as the owner for centring and as the
    // window to return to after a modal one.
    Form* previous = gActiveForm;
    visible_ = true;
    bool first = !shownOnce_;
    if (first) {
        shownOnce_ = true;
        if (startUpPosition_ == vbStartUpScreen) {
            CenterOnScreen();
        } else if (startUpPosition_ == vbStartUpOwner) {
            if (previous && previous != this && IsLive(previous)) {
                // With the owner at left 1000 and 6000 wide, a window 4000 wide goes to 1000 +
                // (6000 - 4000) / 2 = 2000.
                left_ = previous->left_ + (previous->width_ - width_) / 2;
                top_ = previous->top_ + (previous->height_ - height_) / 2;
            } else {
                CenterOnScreen();
            }
        }
    }
    if (auto* h = CurrentHost()) h->FormShown(*this, modal);
    if (first) Form_Resize();
    // Form_Resize may have hidden the window, so visible_ is read again.
    if (visible_) Activate();
    // Only when no control has the focus yet: one that a handler has already chosen, or that kept
    // it through an earlier Hide, is left alone.
    if (visible_ && loaded_ && !active_)
        if (Control* c = FirstFocusable()) MoveFocus(c, true);
    if (!modal) return;
    // Skipped when a handler has already hidden or unloaded the window, as there would be nothing
    // left to wait for.
    if (visible_ && loaded_) Host().RunModal(*this);
    // The window that was active before the modal one gets the focus back.
    if (previous && previous != this && IsLive(previous) && previous->visible_ && previous->loaded_)
        previous->Activate();
}

// active_ is kept, so the same control still has the focus at the next Show. Form_Deactivate is
// not raised here.
void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (gActiveForm == this) gActiveForm = nullptr;
    if (auto* h = CurrentHost()) h->FormHidden(*this);
}

// Answers true for a window that is not loaded. A cancel from either event returns before any
// state changes, so the window stays loaded and, if shown, visible.
bool Form::Unload(int unloadMode) {
    if (!loaded_) return true;
    bool cancel = false;
    Form_QueryUnload(cancel, unloadMode);
    if (cancel) return false;
    Form_Unload(cancel);
    if (cancel) return false;
    if (visible_) Hide();
    loaded_ = false;
    // The focus is forgotten without Validate or LostFocus. The controls themselves stay owned, so
    // the window can be loaded again and finds them as they were left.
    active_ = nullptr;
    // Runs after loaded_ has changed, just as in Load, so that timers sync against the new state.
    for (Control* c : order_)
        if (auto* t = dynamic_cast<Timer*>(c)) t->Sync();
    if (auto* h = CurrentHost()) h->FormUnloaded(*this);
    return true;
}

void Form::Activate() {
    // Without this test, showing or clicking the active window again would repeat Form_Activate.
    if (gActiveForm == this) return;
    Form* old = gActiveForm;
    // Switched before the events, so a Form_Deactivate handler that asks for ActiveForm gets the
    // new window.
    gActiveForm = this;
    if (old && IsLive(old)) old->Form_Deactivate();
    Form_Activate();
}

void Form::NotifyChanged() {
    if (auto* h = CurrentHost()) h->FormChanged(*this);
}

// Setting the value already held tells the host nothing; the same goes for the position setters
// below.
void Form::SetCaption(std::string v) { if (caption_ != v) { caption_ = std::move(v); NotifyChanged(); } }
void Form::SetLeft(int v) { if (left_ != v) { left_ = v; NotifyChanged(); } }
void Form::SetTop(int v) { if (top_ != v) { top_ = v; NotifyChanged(); } }

void Form::SetWidth(int v) {
    // This test also ends the recursion when a Form_Resize handler sets the width it already
    // finds.
    if (width_ == v) return;
    width_ = v;
    NotifyChanged();
    // The handler runs last and sees the new width. While the window is not loaded, as in its
    // constructor, no event is raised.
    if (loaded_) Form_Resize();
}

void Form::SetHeight(int v) {
    if (height_ == v) return;
    height_ = v;
    NotifyChanged();
    if (loaded_) Form_Resize();
}

void Form::Move(int left, int top, int width, int height) {
    // Worked out before the fields are overwritten. A negative width or height means "keep it", so
    // Move(100, 200) changes only the position, and changing both sizes raises a single
    // Form_Resize.
    bool resized = (width >= 0 && width != width_) || (height >= 0 && height != height_);
    left_ = left;
    top_ = top;
    if (width >= 0) width_ = width;
    if (height >= 0) height_ = height;
    NotifyChanged();
    if (resized && loaded_) Form_Resize();
}

// This setter and the four after it notify the host on each call, even when the value is the same.
void Form::SetBorderStyle(int v) { borderStyle_ = v; NotifyChanged(); }
void Form::SetControlBox(bool v) { controlBox_ = v; NotifyChanged(); }
void Form::SetMinButton(bool v) { minButton_ = v; NotifyChanged(); }
void Form::SetMaxButton(bool v) { maxButton_ = v; NotifyChanged(); }
void Form::SetShowInTaskbar(bool v) { showInTaskbar_ = v; NotifyChanged(); }
void Form::SetAlwaysOnTop(bool v) { alwaysOnTop_ = v; NotifyChanged(); }

void Form::SetOpacity(int v) {
    if (v < 0 || v > 255) vb::Raise(err::InvalidPropertyValue);
    opacity_ = v;
    NotifyChanged();
}

// Read only at the first Show after a Load, so a later change has no effect until the window is
// loaded again.
void Form::SetStartUpPosition(int v) { startUpPosition_ = v; }

void Form::SetWindowState(int v) {
    if (v < vbNormal || v > vbMaximized) vb::Raise(err::InvalidPropertyValue);
    if (windowState_ == v) return;
    windowState_ = v;
    NotifyChanged();
    // A change of state counts as a resize, although width_ and height_ are not touched here.
    if (loaded_) Form_Resize();
}

void Form::SetKeyPreview(bool v) { keyPreview_ = v; }
void Form::SetEnabled(bool v) { if (enabled_ != v) { enabled_ = v; NotifyChanged(); } }
void Form::SetIcon(forms::Picture p) { icon_ = std::move(p); NotifyChanged(); }
void Form::SetBackColor(Color c) { backColor_ = c; NotifyChanged(); }
void Form::SetFont(const forms::Font& f) { font_ = f; NotifyChanged(); }
void Form::SetStyleSheet(std::string v) { styleSheet_ = std::move(v); NotifyChanged(); }

void Form::CenterOnScreen() {
    auto* h = CurrentHost();
    // Without a host there is no screen size, and the position stays as it is.
    if (!h) return;
    // A window larger than the screen gets a negative position: 5000 on a screen of 4000 gives
    // -500.
    left_ = (h->ScreenWidth() - width_) / 2;
    top_ = (h->ScreenHeight() - height_) / 2;
    NotifyChanged();
}

void Form::Refresh() { NotifyChanged(); }

double Form::TextWidth(const std::string& text) const { return Host().TextWidth(text, font_); }
double Form::TextHeight(const std::string& text) const { return Host().TextHeight(text, font_); }

Control* Form::FindControl(std::string_view name, int index) const {
    // The first match in creation order wins. A negative index matches any element, so an array's
    // name alone finds its earliest created element still present.
    for (Control* c : order_)
        if (vb::EqualsNoCase(c->Name(), name) && (index < 0 || c->Index() == index)) return c;
    return nullptr;
}

vb::Variant Form::Property(std::string_view name) const {
    std::string k = detail::Lower(name);
    if (k == "name") return name_;
    if (k == "caption") return caption_;
    if (k == "left") return static_cast<int32_t>(left_);
    if (k == "top") return static_cast<int32_t>(top_);
    if (k == "width") return static_cast<int32_t>(width_);
    if (k == "height") return static_cast<int32_t>(height_);
    if (k == "borderstyle") return static_cast<int32_t>(borderStyle_);
    if (k == "windowstate") return static_cast<int32_t>(windowState_);
    if (k == "visible") return visible_;
    if (k == "enabled") return enabled_;
    if (k == "keypreview") return keyPreview_;
    if (k == "controlbox") return controlBox_;
    if (k == "tag") return tag_;
    NoSuchProperty();
}

void Form::SetProperty(std::string_view name, const vb::Variant& v) {
    std::string k = detail::Lower(name);
    if (k == "caption") SetCaption(v.toString());
    else if (k == "left") SetLeft(detail::ToInt(v));
    else if (k == "top") SetTop(detail::ToInt(v));
    else if (k == "width") SetWidth(detail::ToInt(v));
    else if (k == "height") SetHeight(detail::ToInt(v));
    else if (k == "windowstate") SetWindowState(detail::ToInt(v));
    else if (k == "visible") { if (v.toBool()) Show(); else Hide(); }
    else if (k == "enabled") SetEnabled(v.toBool());
    else if (k == "keypreview") SetKeyPreview(v.toBool());
    else if (k == "tag") SetTag(v.toString());
    else if (k == "name" || k == "borderstyle" || k == "controlbox")
        vb::Raise(err::ReadOnlyProperty);
    else NoSuchProperty();
}

// ---- focus ----

bool Form::Focusable(const Control& c) const {
    return c.CanFocus() && c.IsEffectivelyVisible() && c.IsEffectivelyEnabled();
}

// An option button also has to stand for its group, so that Tab stops once per group and not at
// each option.
bool Form::IsTabStop(const Control& c) const {
    if (!c.TabStop() || !Focusable(c)) return false;
    auto* option = dynamic_cast<const OptionButton*>(&c);
    return !option || option->StandsForGroup();
}

Control* Form::FirstFocusable() const {
    Control* best = nullptr;
    for (Control* c : order_)
        if (IsTabStop(*c) && (!best || c->TabIndex() < best->TabIndex())) best = c;
    return best;
}

// Validate may refuse, and then nothing has changed. After that, any handler may move the focus
// again or destroy the target, so each later step first checks that active_ is still the target; a
// nested call has already done those steps for its own control. A null target just drops the
// focus. True means only that the old control let go, not that the target still has the focus.
bool Form::MoveFocus(Control* target, bool fromKeyboard) {
    if (target == active_) return true;
    Control* old = active_;
    if (old && old->OnValidate) {
        bool cancel = false;
        old->OnValidate(cancel);
        if (cancel) return false;
    }
    active_ = target;
    if (old && old->OnLostFocus) old->OnLostFocus();
    // Before the host shows the focus, so it frames the row the list holds.
    if (target && active_ == target) target->FocusArrived();
    if (auto* h = CurrentHost()) h->FocusMoved(*this, active_);
    // Selected before GotFocus: a handler that places the caret itself wins.
    if (fromKeyboard && target && active_ == target) SelectWholeText(*target);
    if (target && active_ == target && target->OnGotFocus) target->OnGotFocus();
    return true;
}

void Form::FocusNext(int direction) {
    std::vector<Control*> stops;
    for (Control* c : order_)
        if (c == active_ ? c->TabStop() && Focusable(*c) : IsTabStop(*c)) stops.push_back(c);
    if (stops.empty()) return;
    // Stable, so controls with equal tab indexes keep their creation order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    auto it = std::find(stops.begin(), stops.end(), active_);
    size_t n = stops.size();
    size_t next;
    if (it == stops.end()) next = direction > 0 ? 0 : n - 1;
    else next = (static_cast<size_t>(it - stops.begin()) + (direction > 0 ? 1 : n - 1)) % n;
    MoveFocus(stops[next], true);
}

// ---- keys ----

std::vector<Control*> Form::AccessKeyControls(int keyCode) const {
    std::vector<Control*> out;
    for (Control* c : order_)
        if (AccessKeyOf(*c) == keyCode && Focusable(*c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    return out;
}

bool Form::IsAccessKey(int keyCode, int shift) const {
    if (!(shift & vbAltMask) || (shift & vbCtrlMask) || keyCode == 0) return false;
    return !AccessKeyControls(keyCode).empty();
}

void Form::PressAccessKey(int keyCode) {
    const std::vector<Control*> marked = AccessKeyControls(keyCode);
    if (marked.empty()) return;
    // A single match is clicked, and the focus is not moved here.
    if (marked.size() == 1) {
        marked.front()->Click();
        return;
    }
    // Shared: the next control with the key after the focus, in tab order.
    Control* next = marked.front();
    // With A, B and C sharing the key, the focus goes from A to B, from B to C and from C back to
    // A.
    if (auto it = std::find(marked.begin(), marked.end(), active_); it != marked.end()) {
        next = it + 1 != marked.end() ? *(it + 1) : marked.front();
    } else if (active_) {
        // The focus is on a control without this key. With tab indexes 2, 5 and 8 marked and the
        // focus at 6, the choice is 8; from 9 there is none after it, so it stays with the first,
        // 2.
        auto after = std::find_if(marked.begin(), marked.end(),
                                  [this](Control* c) { return c->TabIndex() > active_->TabIndex(); });
        if (after != marked.end()) next = *after;
    }
    MoveFocus(next, true);
}

// The window's handler takes the key by reference, so the control receives what that handler left,
// or nothing when it is 0. With no focused control, the window gets the key even without
// KeyPreview. active_ is read after the window's handler, so a focus change made there redirects
// the key.
int Form::DispatchKeyDown(int keyCode, int shift) {
    if (keyPreview_ || !active_) Form_KeyDown(keyCode, shift);
    if (keyCode != 0 && active_ && active_->OnKeyDown) active_->OnKeyDown(keyCode, shift);
    return keyCode;
}

int Form::DispatchKeyPress(int keyAscii) {
    if (keyPreview_ || !active_) Form_KeyPress(keyAscii);
    if (keyAscii != 0 && active_ && active_->OnKeyPress) active_->OnKeyPress(keyAscii);
    return keyAscii;
}

int Form::DispatchKeyUp(int keyCode, int shift) {
    if (keyPreview_ || !active_) Form_KeyUp(keyCode, shift);
    if (keyCode != 0 && active_ && active_->OnKeyUp) active_->OnKeyUp(keyCode, shift);
    return keyCode;
}

void Form::PressKey(int keyCode, int shift) {
    // Tab with Ctrl or Alt is not navigation and goes on to the ordinary key events.
    if (keyCode == vbKeyTab && !(shift & (vbCtrlMask | vbAltMask))) {
        FocusNext((shift & vbShiftMask) ? -1 : 1);
        return;
    }
    if (IsAccessKey(keyCode, shift)) {
        PressAccessKey(keyCode);
        return;
    }
    if ((keyCode == vbKeyReturn || keyCode == vbKeyEscape) && shift == 0) {
        auto* text = dynamic_cast<TextBox*>(active_);
        // In a multi-line text box Enter belongs to the text, so the Default button is not looked
        // for.
        bool multiLine = keyCode == vbKeyReturn && text && text->MultiLine();
        CommandButton* target = nullptr;
        // Enter on a focused button presses that one, ahead of the Default button. Escape ignores
        // the focused button and looks only for a Cancel button.
        if (keyCode == vbKeyReturn) target = dynamic_cast<CommandButton*>(active_);
        if (!multiLine && !target) {
            for (Control* c : order_) {
                auto* b = dynamic_cast<CommandButton*>(c);
                if (b && (keyCode == vbKeyReturn ? b->Default() : b->Cancel()) && Focusable(*b)) {
                    target = b;
                    break;
                }
            }
        }
        // The dialog's default or cancel button takes the key: no key events.
        if (target && !multiLine) {
            // A focused button that has since been hidden or disabled is not clicked, but the key
            // is still used up.
            if (Focusable(*target)) static_cast<Control*>(target)->ClickAction();
            return;
        }
    }
    Control* target = active_;
    int code = DispatchKeyDown(keyCode, shift);
    // The control's own handling is skipped when a handler swallowed the key or moved the focus,
    // so the key does not act on a control it was not meant for.
    if (code != 0 && target && target == active_) target->DefaultKeyDown(code, shift);
    // Worked out from the original key, not from what KeyDown returned, so a swallowed KeyDown
    // does not stop KeyPress.
    if (int ascii = AsciiOf(keyCode, shift)) {
        // Read again because KeyDown may have moved the focus; the character then goes to the new
        // control.
        target = active_;
        int typed = DispatchKeyPress(ascii);
        if (typed != 0 && target && target == active_) target->DefaultKeyPress(typed);
    }
    // Goes to whichever control has the focus by now, which may not be the one that got KeyDown.
    DispatchKeyUp(keyCode, shift);
}

void Form::TypeText(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        // Takes one whole character and moves pos past it, so a character of several bytes arrives
        // as a single KeyPress.
        int ch = static_cast<int>(vb::NextCodePoint(text, pos));
        // Read for each character: when a handler moves the focus midway, the rest of the text
        // goes to the new control. KeyDown and KeyUp are not raised.
        Control* target = active_;
        int typed = DispatchKeyPress(ch);
        if (typed != 0 && target && target == active_) target->DefaultKeyPress(typed);
    }
}

}  // namespace forms
