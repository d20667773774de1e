/*
 * Gives the simple form controls their state and behaviour, each as a thin layer over Control.
 * Typed setters check a value where it has a range, store it, then call Changed, and raise an
 * event last where there is one, so a handler sees the finished state. GetProp and SetProp reach
 * the same state by lower-case property name; SetProp goes through the typed setters except in
 * ImageList, and both pass names they don't know to Control. Option buttons and the default and
 * cancel buttons walk the parent form's controls to stay exclusive, while timers tell the current
 * host whenever they should start or stop.
 */
#include "forms/Controls.h"

#include <algorithm>

#include "forms/Form.h"
#include "forms/Host.h"
#include "forms/detail/Util.h"

namespace forms {

namespace {
// Written as literal bits, so it has to stay in step with the named flags that the other
// constructors pass to Control.
constexpr unsigned kAll = 1 | 2 | 4 | 8;  // visual, font, bindable, tabbable

// Being noreturn, it lets setters use it as a plain guard: the lines after a check run only with a
// valid value, and a refused value leaves the control unchanged.
[[noreturn]] void BadValue() { vb::Raise(err::InvalidPropertyValue); }
}  // namespace

// ---- Label ----

Label::Label(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "Label", kVisual | kFont | kBindable) {
    SetBackColor(vbButtonFace);
    SetForeColor(vbWindowText);
}

// The comparison stops a handler that assigns the same caption again from raising Change without
// end. Changed comes before RaiseChange, so the handler already reads the new text.
void Label::SetCaption(std::string v) {
    if (caption_ == v) return;
    caption_ = std::move(v);
    Changed();
    RaiseChange();
}
// Unlike the caption, these layout properties are stored without a comparison or range check, and
// Changed is called even when the value stays the same.
void Label::SetAlignment(int v) { alignment_ = v; Changed(); }
void Label::SetAutoSize(bool v) { autoSize_ = v; Changed(); }
void Label::SetWordWrap(bool v) { wordWrap_ = v; Changed(); }
void Label::SetBackStyle(int v) { backStyle_ = v; Changed(); }
void Label::SetBorderStyle(int v) { borderStyle_ = v; Changed(); }

// Keys are compared exactly with lower-case names, so a caller must pass "caption", not "Caption".
// Integers are cast to int32_t to give the Variant a fixed width.
bool Label::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "caption") { out = caption_; return true; }
    if (k == "alignment") { out = static_cast<int32_t>(alignment_); return true; }
    if (k == "autosize") { out = autoSize_; return true; }
    if (k == "wordwrap") { out = wordWrap_; return true; }
    if (k == "backstyle") { out = static_cast<int32_t>(backStyle_); return true; }
    if (k == "borderstyle") { out = static_cast<int32_t>(borderStyle_); return true; }
    return Control::GetProp(k, out);
}

// Converts the Variant and calls the typed setter, so assigning by name has the same effects as
// assigning in code, such as Change for a new caption. The final else returns Control's answer,
// which is how an unknown name is reported.
bool Label::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "caption") SetCaption(v.toString());
    else if (k == "alignment") SetAlignment(detail::ToInt(v));
    else if (k == "autosize") SetAutoSize(v.toBool());
    else if (k == "wordwrap") SetWordWrap(v.toBool());
    else if (k == "backstyle") SetBackStyle(detail::ToInt(v));
    else if (k == "borderstyle") SetBorderStyle(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- CommandButton ----

CommandButton::CommandButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "CommandButton", kVisual | kFont | kTabbable) {
    SetBackColor(vbButtonFace);
}

void CommandButton::SetCaption(std::string v) { if (caption_ != v) { caption_ = std::move(v); Changed(); } }

// Looks through the whole form, whatever container the buttons sit in, unlike the grouping of
// option buttons. Passing false touches this button alone, so a form may end up with no default
// button.
void CommandButton::SetDefault(bool v) {
    // One default button per window.
    if (v)
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this && b->default_) {
                // Only a button that really held the role is altered and gets its own Changed
                // call.
                b->default_ = false;
                b->Changed();
            }
    default_ = v;
    Changed();
}

// Keeps the role unique across the form as SetDefault does, but independently of it: the same
// button can be both default and cancel.
void CommandButton::SetCancel(bool v) {
    if (v)
        for (Control* c : Parent().Controls())
            if (auto* b = dynamic_cast<CommandButton*>(c); b && b != this) b->cancel_ = false;
    cancel_ = v;
}

void CommandButton::SetStyle(int v) { style_ = v; Changed(); }
void CommandButton::SetAppearance(int v) { appearance_ = v; Changed(); }
// The parameter type is spelled forms::Picture because inside the class the plain name Picture
// means the accessor.
void CommandButton::SetPicture(forms::Picture p) { picture_ = std::move(p); Changed(); }
// Acts as a trigger rather than a stored property: true presses the button, false does nothing.
void CommandButton::SetValue(bool v) { if (v) RaiseClick(); }

void CommandButton::DefaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace) RaiseClick();
}

bool CommandButton::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "caption") { out = caption_; return true; }
    if (k == "default") { out = default_; return true; }
    if (k == "cancel") { out = cancel_; return true; }
    if (k == "style") { out = static_cast<int32_t>(style_); return true; }
    if (k == "appearance") { out = static_cast<int32_t>(appearance_); return true; }
    // A press leaves no state behind, so reading the property gives false even straight after true
    // was assigned.
    if (k == "value") { out = false; return true; }
    return Control::GetProp(k, out);
}

bool CommandButton::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "caption") SetCaption(v.toString());
    else if (k == "default") SetDefault(v.toBool());
    else if (k == "cancel") SetCancel(v.toBool());
    else if (k == "style") SetStyle(detail::ToInt(v));
    else if (k == "appearance") SetAppearance(detail::ToInt(v));
    else if (k == "value") SetValue(v.toBool());
    else return Control::SetProp(k, v);
    return true;
}

// ---- CheckBox ----

CheckBox::CheckBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "CheckBox", kAll) {
    SetBackColor(vbButtonFace);
}

void CheckBox::SetCaption(std::string v) { if (caption_ != v) { caption_ = std::move(v); Changed(); } }

// The range check comes before the comparison and the store, so a bad value raises with the old
// one intact. Assignments from code raise Click just as the operator's clicks do, but assigning
// the current value is silent, which also ends the recursion if a Click handler sets the same
// value.
void CheckBox::SetValue(int v) {
    if (v < vbUnchecked || v > vbGrayed) BadValue();
    if (value_ == v) return;
    value_ = v;
    Changed();
    RaiseClick();
}

void CheckBox::SetAlignment(int v) { alignment_ = v; Changed(); }
// Two clicks on a grayed box give checked, then unchecked; a click can't bring back the grayed
// state, which only an assignment sets.
void CheckBox::ClickAction() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

// Space takes the same path as a click, so the toggle and the Click event come from SetValue.
void CheckBox::DefaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace) ClickAction();
}

bool CheckBox::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "caption") { out = caption_; return true; }
    // This value goes out as a 16-bit integer, while the alignment below uses 32 bits; code that
    // looks at the Variant's type will see the difference.
    if (k == "value") { out = static_cast<int16_t>(value_); return true; }
    if (k == "alignment") { out = static_cast<int32_t>(alignment_); return true; }
    return Control::GetProp(k, out);
}

bool CheckBox::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "caption") SetCaption(v.toString());
    else if (k == "value") SetValue(detail::ToInt(v));
    else if (k == "alignment") SetAlignment(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- OptionButton ----

OptionButton::OptionButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "OptionButton", kVisual | kFont | kTabbable) {
    SetBackColor(vbButtonFace);
}

void OptionButton::SetCaption(std::string v) { if (caption_ != v) { caption_ = std::move(v); Changed(); } }

// Siblings are cleared first and Click is raised last, so a handler finds exactly this option
// selected in its group. Selecting an already selected option returns at once without a second
// Click. Options match only when Container() is equal, so those inside two different frames don't
// disturb each other.
void OptionButton::SetValue(bool v) {
    if (value_ == v) return;
    if (v)
        for (Control* c : Parent().Controls())
            if (auto* o = dynamic_cast<OptionButton*>(c);
                o && o != this && o->Container() == Container() && o->value_) {
                // The sibling is changed without an event; only the newly selected option raises
                // Click.
                o->value_ = false;
                o->Changed();
            }
    value_ = v;
    Changed();
    if (v) RaiseClick();
}

void OptionButton::DefaultKeyPress(int keyAscii) {
    if (keyAscii == vbKeySpace) SetValue(true);
}

namespace {

// The options of a group that can take the focus, in tab order.
std::vector<OptionButton*> GroupOf(const OptionButton& o) {
    // Collects the options that share this one's container, leaving out those hidden or disabled,
    // so the option passed in may itself be missing from the result.
    std::vector<OptionButton*> group;
    for (Control* c : o.Parent().Controls())
        if (auto* x = dynamic_cast<OptionButton*>(c); x && x->Container() == o.Container() &&
                                                      x->IsEffectivelyVisible() && x->IsEffectivelyEnabled())
            group.push_back(x);
    // The stable sort keeps options with equal TabIndex in the order the form lists them, so the
    // arrow keys follow a fixed sequence.
    std::stable_sort(group.begin(), group.end(),
                     [](const OptionButton* a, const OptionButton* b) { return a->TabIndex() < b->TabIndex(); });
    return group;
}

}  // namespace

// Chooses one option to represent the group: the selected one if it can take the focus, otherwise
// the first in tab order. With tab indexes 3, 5 and 7 and the second selected, only the second
// returns true; if it is disabled it drops out of the group and the first does.
bool OptionButton::StandsForGroup() const {
    const auto group = GroupOf(*this);
    for (const OptionButton* o : group)
        if (o->Value()) return o == this;
    return !group.empty() && group.front() == this;
}

// Arrow keys move both focus and selection within the group, in tab order and wrapping at the
// ends. Any modifier in shift leaves the key alone.
void OptionButton::DefaultKeyDown(int keyCode, int shift) {
    if (shift != 0) return;
    int step = 0;
    if (keyCode == vbKeyRight || keyCode == vbKeyDown) step = 1;
    else if (keyCode == vbKeyLeft || keyCode == vbKeyUp) step = -1;
    if (step == 0) return;
    const auto group = GroupOf(*this);
    const auto it = std::find(group.begin(), group.end(), this);
    // This option is absent from the group when it is hidden or disabled, and a group of one has
    // nowhere to go.
    if (it == group.end() || group.size() < 2) return;
    const auto n = static_cast<std::ptrdiff_t>(group.size());
    // Adding n keeps the left operand from going negative, since % in C++ keeps the sign. In a
    // group of three, left from position 0 gives (0 - 1 + 3) % 3 = 2, and right from position 2
    // gives (2 + 1 + 3) % 3 = 0.
    OptionButton* next = group[static_cast<size_t>(((it - group.begin()) + step + n) % n)];
    // Focus moves before selection. If the move is refused, or the focus is no longer on the
    // target afterwards, the selection stays as it was.
    if (!next->TakeFocus()) return;
    if (next->HasFocus()) next->SetValue(true);
}

bool OptionButton::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "caption") { out = caption_; return true; }
    if (k == "value") { out = value_; return true; }
    return Control::GetProp(k, out);
}

bool OptionButton::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "caption") SetCaption(v.toString());
    else if (k == "value") SetValue(v.toBool());
    else return Control::SetProp(k, v);
    return true;
}

// ---- Frame ----

Frame::Frame(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "Frame", kVisual | kFont) {
    SetBackColor(vbButtonFace);
}

void Frame::SetCaption(std::string v) { if (caption_ != v) { caption_ = std::move(v); Changed(); } }
void Frame::SetBorderStyle(int v) { borderStyle_ = v; Changed(); }

bool Frame::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "caption") { out = caption_; return true; }
    if (k == "borderstyle") { out = static_cast<int32_t>(borderStyle_); return true; }
    return Control::GetProp(k, out);
}

bool Frame::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "caption") SetCaption(v.toString());
    else if (k == "borderstyle") SetBorderStyle(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- Image ----

Image::Image(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "Image", kVisual | kBindable) {}

void Image::SetPicture(forms::Picture p) { picture_ = std::move(p); Changed(); }
void Image::SetStretch(bool v) { stretch_ = v; Changed(); }
void Image::SetBorderStyle(int v) { borderStyle_ = v; Changed(); }

bool Image::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "stretch") { out = stretch_; return true; }
    if (k == "borderstyle") { out = static_cast<int32_t>(borderStyle_); return true; }
    return Control::GetProp(k, out);
}

bool Image::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "stretch") SetStretch(v.toBool());
    else if (k == "borderstyle") SetBorderStyle(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- ImageList ----

ImageList::ImageList(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "ImageList", 0) {}

// All checks run before anything is created, so a refused call leaves the list as it was. The
// returned reference stays good while other images come and go, because each image is held by its
// own unique_ptr; removing that image or clearing the list ends it.
ImageList::ListImage& ImageList::Add(forms::Picture picture, std::string key, int index) {
    detail::CheckKey(key);
    // An empty key means no key, so many images may go without one.
    if (!key.empty() && Exists(key)) vb::Raise(err::KeyNotUnique);
    int n = Count();
    // With three images, -1 becomes 4, the append position; valid positions are then 1 to 4. Index
    // 2 would insert at offset 1 and push the old second and third images to 3 and 4.
    if (index == -1) index = n + 1;
    if (index < 1 || index > n + 1) vb::Raise(err::IndexOutOfBounds);
    auto img = std::make_unique<ListImage>();
    img->Key = std::move(key);
    img->Picture = std::move(picture);
    // Taken before the move below, which leaves img empty.
    auto& ref = *img;
    images_.insert(images_.begin() + (index - 1), std::move(img));
    Renumber();
    return ref;
}

const ImageList::ListImage& ImageList::Item(int index) const {
    if (index < 1 || index > Count()) vb::Raise(err::IndexOutOfBounds);
    return *images_[index - 1];
}

// Searches from the front with an exact, case-sensitive comparison. An empty key would match the
// first image without a key.
const ImageList::ListImage& ImageList::Item(std::string_view key) const {
    for (auto& i : images_)
        if (i->Key == key) return *i;
    vb::Raise(err::ElementNotFound);
}

bool ImageList::Exists(std::string_view key) const {
    for (auto& i : images_)
        if (i->Key == key) return true;
    return false;
}

void ImageList::Remove(int index) {
    // Called only for its range check, which raises before erase could be given an invalid
    // iterator.
    Item(index);
    images_.erase(images_.begin() + (index - 1));
    Renumber();
}

void ImageList::Clear() { images_.clear(); }

void ImageList::SetImageSize(int width, int height) {
    imageWidth_ = width;
    imageHeight_ = height;
}

// Restores the rule that Index equals the position plus one; it has to follow each insertion or
// removal.
void ImageList::Renumber() {
    int i = 1;
    for (auto& img : images_) img->Index = i++;
}

bool ImageList::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "imagewidth") { out = static_cast<int32_t>(imageWidth_); return true; }
    if (k == "imageheight") { out = static_cast<int32_t>(imageHeight_); return true; }
    return Control::GetProp(k, out);
}

bool ImageList::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "imagewidth") imageWidth_ = detail::ToInt(v);
    else if (k == "imageheight") imageHeight_ = detail::ToInt(v);
    else return Control::SetProp(k, v);
    return true;
}

// ---- Line ----

Line::Line(Form& form, std::string name, int index) : Control(form, std::move(name), index, "Line", kVisual) {}

// Sets all four coordinates before a single Changed call, so a move is announced once, not once
// per coordinate.
void Line::SetEnds(int x1, int y1, int x2, int y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Changed();
}

void Line::SetBorderColor(Color c) { borderColor_ = c; Changed(); }
void Line::SetBorderWidth(int v) {
    if (v < 1) BadValue();
    borderWidth_ = v;
    Changed();
}

bool Line::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "x1") { out = static_cast<int32_t>(x1_); return true; }
    if (k == "y1") { out = static_cast<int32_t>(y1_); return true; }
    if (k == "x2") { out = static_cast<int32_t>(x2_); return true; }
    if (k == "y2") { out = static_cast<int32_t>(y2_); return true; }
    if (k == "bordercolor") { out = static_cast<int32_t>(borderColor_); return true; }
    if (k == "borderwidth") { out = static_cast<int32_t>(borderWidth_); return true; }
    return Control::GetProp(k, out);
}

// A single coordinate is set by passing the other three back unchanged, so each assignment by name
// calls Changed separately.
bool Line::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "x1") SetEnds(detail::ToInt(v), y1_, x2_, y2_);
    else if (k == "y1") SetEnds(x1_, detail::ToInt(v), x2_, y2_);
    else if (k == "x2") SetEnds(x1_, y1_, detail::ToInt(v), y2_);
    else if (k == "y2") SetEnds(x1_, y1_, x2_, detail::ToInt(v));
    else if (k == "bordercolor") SetBorderColor(static_cast<Color>(v.toLongLong()));
    else if (k == "borderwidth") SetBorderWidth(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- HScrollBar ----

HScrollBar::HScrollBar(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "HScrollBar", kVisual | kTabbable) {
    SetHeight(255);
}

// Pulls the value up to the new minimum without raising Change: with value 5, a minimum of 10
// makes the value 10. The same holds for SetMax in the other direction.
void HScrollBar::SetMin(int v) {
    min_ = v;
    if (value_ < min_) value_ = min_;
    Changed();
}

void HScrollBar::SetMax(int v) {
    max_ = v;
    if (value_ > max_) value_ = max_;
    Changed();
}

void HScrollBar::SetValue(int v) {
    // Min may be larger than Max, so the bounds are ordered first: with Min 100 and Max 0, values
    // from 0 to 100 are accepted.
    if (v < std::min(min_, max_) || v > std::max(min_, max_)) BadValue();
    if (value_ == v) return;
    value_ = v;
    Changed();
    RaiseChange();
}

// Zero is accepted as a step; only negative steps raise. The same goes for SetLargeChange.
void HScrollBar::SetSmallChange(int v) {
    if (v < 0) BadValue();
    smallChange_ = v;
}

void HScrollBar::SetLargeChange(int v) {
    if (v < 0) BadValue();
    largeChange_ = v;
}

bool HScrollBar::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "min") { out = static_cast<int32_t>(min_); return true; }
    if (k == "max") { out = static_cast<int32_t>(max_); return true; }
    if (k == "value") { out = static_cast<int32_t>(value_); return true; }
    if (k == "smallchange") { out = static_cast<int32_t>(smallChange_); return true; }
    if (k == "largechange") { out = static_cast<int32_t>(largeChange_); return true; }
    return Control::GetProp(k, out);
}

bool HScrollBar::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "min") SetMin(detail::ToInt(v));
    else if (k == "max") SetMax(detail::ToInt(v));
    else if (k == "value") SetValue(detail::ToInt(v));
    else if (k == "smallchange") SetSmallChange(detail::ToInt(v));
    else if (k == "largechange") SetLargeChange(detail::ToInt(v));
    else return Control::SetProp(k, v);
    return true;
}

// ---- ProgressBar ----

ProgressBar::ProgressBar(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "ProgressBar", kVisual) {}

// Compared with the current maximum, so the order of calls matters when the range moves. To go
// from 0..100 to 200..300, set Max to 300 first; setting Min to 200 first would raise. The value
// is then pulled into the new range.
void ProgressBar::SetMin(double v) {
    if (v >= max_) BadValue();
    min_ = v;
    if (value_ < min_) value_ = min_;
    Changed();
}

void ProgressBar::SetMax(double v) {
    if (v <= min_) BadValue();
    max_ = v;
    if (value_ > max_) value_ = max_;
    Changed();
}

// Both ends of the range are valid values. Unlike the scroll bar, a new value raises no event.
void ProgressBar::SetValue(double v) {
    if (v < min_ || v > max_) BadValue();
    if (value_ == v) return;
    value_ = v;
    Changed();
}

bool ProgressBar::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "min") { out = min_; return true; }
    if (k == "max") { out = max_; return true; }
    if (k == "value") { out = value_; return true; }
    return Control::GetProp(k, out);
}

bool ProgressBar::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "min") SetMin(v.toDouble());
    else if (k == "max") SetMax(v.toDouble());
    else if (k == "value") SetValue(v.toDouble());
    else return Control::SetProp(k, v);
    return true;
}

// ---- Timer ----

Timer::Timer(Form& form, std::string name, int index) : Control(form, std::move(name), index, "Timer", 0) {}

// Tells the host to drop its registration before the object goes away. It relies on registered_
// rather than on Running, which may still be true at this point.
Timer::~Timer() {
    if (registered_)
        if (auto* h = CurrentHost()) h->TimerChanged(*this, false);
}

bool Timer::Running() const { return Enabled() && interval_ > 0 && Parent().IsLoaded(); }

// An interval of 0 is valid and stops the timer. Assigning the current interval returns early and
// so doesn't restart the count.
void Timer::SetInterval(int ms) {
    if (ms < 0 || ms > 65535) BadValue();
    if (interval_ == ms) return;
    interval_ = ms;
    // A new interval restarts the count, as it does on the desktop.
    if (registered_ && Running())
        if (auto* h = CurrentHost()) h->TimerChanged(*this, true);
    Sync();
}

// Hooks into Control's change notice so that a change of Enabled reaches the host.
void Timer::Changed() {
    Sync();
    Control::Changed();
}

// Compares the wanted state with the one last recorded in registered_ and tells the host only
// about a transition, so repeated calls are harmless. Running also depends on the form being
// loaded, so Sync must run after that changes too; Form is a friend and can call it.
void Timer::Sync() {
    bool run = Running();
    if (run == registered_) return;
    // Recorded before the host is called, so a nested Sync sees the new state and doesn't announce
    // it twice.
    registered_ = run;
    if (auto* h = CurrentHost()) h->TimerChanged(*this, run);
}

void Timer::Fire() {
    // Running is checked again because a tick may arrive after the timer was stopped. An empty
    // OnTimer is skipped, since calling an empty std::function throws.
    if (Running() && OnTimer) OnTimer();
}

bool Timer::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "interval") { out = static_cast<int32_t>(interval_); return true; }
    if (k == "enabled") { out = Enabled(); return true; }
    return Control::GetProp(k, out);
}

bool Timer::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "interval") SetInterval(detail::ToInt(v));
    else if (k == "enabled") SetEnabled(v.toBool());
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
