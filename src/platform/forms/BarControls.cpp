/*
 * Implements three bar-like form controls: a tab strip, a status bar with its panels, and a
 * toolbar with a fixed set of buttons. Setters check their value where a rule applies, store it
 * and then call Changed(), and panels report through the status bar that owns them. GetProp and
 * SetProp give access by lower-case property name, go through the same checked methods, and pass
 * unknown names to Control. Events fire after the state is updated, so handlers see the new state.
 */
#include "forms/BarControls.h"

#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {
[[noreturn]] void BadValue() { vb::Raise(err::InvalidPropertyValue); }
}  // namespace

// ---- SSTab ----

SSTab::SSTab(Form& form, std::string name, int index, int tabs)
    : Control(form, std::move(name), index, "SSTab", kVisual | kFont | kTabbable) {
    SetBackColor(vbButtonFace);
    SetWidth(6000);
    SetHeight(4000);
    // Pages are made through SetTabs, so a count below 1 raises here too.
    SetTabs(tabs);
}

// Existing pages keep their settings, and new ones are named by zero-based position: going from 2
// to 4 adds "Tab 2" and "Tab 3". When shrinking removes the current page, the last remaining one
// becomes current, without an OnTabClick.
void SSTab::SetTabs(int count) {
    if (count < 1) BadValue();
    int old = Tabs();
    pages_.resize(count);
    for (int i = old; i < count; ++i) pages_[i].caption = "Tab " + std::to_string(i);
    if (tab_ >= count) tab_ = count - 1;
    Changed();
}

void SSTab::CheckPage(int page) const {
    if (page < 0 || page >= Tabs()) BadValue();
}

// Choosing the current page again does nothing and fires no event. The handler receives the page
// that was left, while the control already reports the new one.
void SSTab::SetTab(int v) {
    CheckPage(v);
    if (v == tab_) return;
    int previous = tab_;
    tab_ = v;
    Changed();
    if (OnTabClick) OnTabClick(previous);
}

std::string SSTab::TabCaption(int page) const {
    CheckPage(page);
    return pages_[page].caption;
}

void SSTab::SetTabCaption(int page, std::string caption) {
    CheckPage(page);
    pages_[page].caption = std::move(caption);
    Changed();
}

bool SSTab::TabEnabled(int page) const {
    CheckPage(page);
    return pages_[page].enabled;
}

// Changes only the page's flag; the current page stays current even when it is the one disabled.
void SSTab::SetTabEnabled(int page, bool v) {
    CheckPage(page);
    pages_[page].enabled = v;
    Changed();
}

bool SSTab::TabVisible(int page) const {
    CheckPage(page);
    return pages_[page].visible;
}

void SSTab::SetTabVisible(int page, bool v) {
    CheckPage(page);
    pages_[page].visible = v;
    Changed();
}

// Acts as a click would: a hidden or disabled control or page ignores it silently. SetTab has no
// such tests, so code can still select a disabled page. A page number out of range raises once the
// control itself accepts clicks.
void SSTab::ClickTab(int page) {
    if (!IsEffectivelyVisible() || !IsEffectivelyEnabled()) return;
    CheckPage(page);
    if (!pages_[page].enabled || !pages_[page].visible) return;
    SetTab(page);
}

bool SSTab::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "tab") { out = static_cast<int32_t>(tab_); return true; }
    if (k == "tabs") { out = static_cast<int32_t>(Tabs()); return true; }
    // The caption is that of the current page, both here and in SetProp.
    if (k == "caption") { out = TabCaption(tab_); return true; }
    return Control::GetProp(k, out);
}

bool SSTab::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "tab") SetTab(detail::ToInt(v));
    else if (k == "tabs") SetTabs(detail::ToInt(v));
    else if (k == "caption") SetTabCaption(tab_, v.toString());
    else return Control::SetProp(k, v);
    return true;
}

// ---- StatusBar ----

void Panel::SetText(std::string v) { if (text_ != v) { text_ = std::move(v); owner_->Changed(); } }
void Panel::SetWidth(double v) {
    // Checked before storing, so a rejected width leaves the old one in place.
    if (v < 0) BadValue();
    width_ = v;
    owner_->Changed();
}
void Panel::SetMinWidth(double v) { minWidth_ = v; owner_->Changed(); }
void Panel::SetAutoSize(int v) { autoSize_ = v; owner_->Changed(); }
void Panel::SetAlignment(int v) { alignment_ = v; owner_->Changed(); }
void Panel::SetStyle(int v) { style_ = v; owner_->Changed(); }
void Panel::SetToolTipText(std::string v) { toolTip_ = std::move(v); owner_->Changed(); }

StatusBar::StatusBar(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "StatusBar", kVisual | kFont) {
    SetHeight(300);
}

StatusBar::~StatusBar() = default;

// Positions count from 1, and -1 appends: with 3 panels, 1 to 4 are valid and -1 means 4. All
// checks come before the panel is made, so an error leaves the list as it was. The returned
// reference survives later insertions, because the list holds pointers and the panel itself does
// not move; it ends when the panel is removed.
Panel& StatusBar::PanelList::Add(std::string key, std::string text, int index) {
    auto& panels = owner_->panels_;
    int n = static_cast<int>(panels.size());
    if (index == -1) index = n + 1;
    if (index < 1 || index > n + 1) vb::Raise(err::IndexOutOfBounds);
    detail::CheckKey(key);
    // Only non-empty keys must be unique, compared without regard to case; several panels may have
    // no key.
    if (!key.empty())
        for (auto& p : panels)
            if (vb::EqualsNoCase(p->key_, key)) vb::Raise(err::KeyNotUnique);
    auto p = std::unique_ptr<Panel>(new Panel(*owner_));
    p->key_ = std::move(key);
    p->text_ = std::move(text);
    // Taken before the pointer is moved into the list, after which p is null.
    auto& ref = *p;
    panels.insert(panels.begin() + (index - 1), std::move(p));
    owner_->Renumber();
    owner_->Changed();
    return ref;
}

Panel& StatusBar::PanelList::Item(int index) const {
    if (index < 1 || index > Count()) vb::Raise(err::IndexOutOfBounds);
    return *owner_->panels_[index - 1];
}

// An empty key matches nothing, so panels without a key can be reached only by position.
Panel& StatusBar::PanelList::Item(std::string_view key) const {
    for (auto& p : owner_->panels_)
        if (!key.empty() && vb::EqualsNoCase(p->key_, key)) return *p;
    vb::Raise(err::ElementNotFound);
}

void StatusBar::PanelList::Remove(int index) {
    // Called only for its range check, which raises before erase could be given a bad position.
    Item(index);
    owner_->panels_.erase(owner_->panels_.begin() + (index - 1));
    owner_->Renumber();
    owner_->Changed();
}

void StatusBar::PanelList::Clear() {
    owner_->panels_.clear();
    owner_->Changed();
}

// Keeps index_ equal to the panel's one-based position; needed after each insertion or removal
// that may shift panels.
void StatusBar::Renumber() {
    int i = 1;
    for (auto& p : panels_) p->index_ = i++;
}

void StatusBar::SetStyle(int v) { style_ = v; Changed(); }
void StatusBar::SetSimpleText(std::string v) { simpleText_ = std::move(v); Changed(); }

bool StatusBar::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "style") { out = static_cast<int32_t>(style_); return true; }
    if (k == "simpletext") { out = simpleText_; return true; }
    return Control::GetProp(k, out);
}

bool StatusBar::SetProp(const std::string& k, const vb::Variant& v) {
    if (k == "style") SetStyle(detail::ToInt(v));
    else if (k == "simpletext") SetSimpleText(v.toString());
    else return Control::SetProp(k, v);
    return true;
}

// ---- Toolbar ----

Toolbar::Toolbar(Form& form, std::string name, int index) : Control(form, std::move(name), index, "Kelvast", kVisual) {
    SetHeight(600);
    // The number after the key code is the Switch through which setSwitch enables a button. GRABAR
    // and CERRAR have 0, so the properties habilitaboton1 to 6 do not reach them. A key code of 0
    // means no shortcut key.
    buttons_ = {
        {"NUEVO", "Nuevo", "Nuevo (F2)", vbKeyF2, 1, true},
        {"GRABAR", "Grabar", "Grabar (F10)", vbKeyF10, 0, true},
        {"BORRAR", "Borrar", "Borrar", 0, 2, true},
        {"CONSULTAR", "Consultar", "Consultar (F5)", vbKeyF5, 3, true},
        {"PLANILLA", "Planilla", "Planilla", 0, 4, true},
        {"REPORTE", "Reporte", "Reporte", 0, 5, true},
        {"CANCELAR", "Cancelar", "Cancelar", 0, 6, true},
        {"CERRAR", "Cerrar", "Cerrar (Esc)", vbKeyEscape, 0, true},
    };
}

// The pointer leads into buttons_ and is valid only while that list is unchanged; an unknown key
// gives null.
const Toolbar::Button* Toolbar::FindButton(std::string_view key) const {
    for (auto& b : buttons_)
        if (vb::EqualsNoCase(b.Key, key)) return &b;
    return nullptr;
}

bool Toolbar::IsAvailable(std::string_view key) const {
    const Button* b = FindButton(key);
    return b && b->Enabled && IsEffectivelyVisible() && IsEffectivelyEnabled();
}

bool Toolbar::switchOn(int n) const {
    for (auto& b : buttons_)
        if (b.Switch == n) return b.Enabled;
    return false;
}

// Calls Changed() only when the flag really flips, so setting the same value again has no effect.
void Toolbar::setSwitch(int n, bool v) {
    for (auto& b : buttons_)
        if (b.Switch == n && b.Enabled != v) {
            b.Enabled = v;
            Changed();
        }
}

void Toolbar::SetStyleBar(const vb::Variant& v) {
    styleBar_ = v;
    Changed();
}

void Toolbar::ProcesaTecla(int& keyCode, int) {
    // Buttons without a shortcut hold key code 0, so a 0 let through would match BORRAR.
    if (keyCode == 0) return;
    for (auto& b : buttons_) {
        if (b.KeyCode != keyCode || !IsAvailable(b.Key)) continue;
        // Set to 0 through the reference before the handler runs, which marks the key as used. If
        // no available button matches, the caller's key code stays as it was.
        keyCode = 0;
        std::string clave = b.Key;
        if (OnBotonPulsado) OnBotonPulsado(clave);
        return;
    }
}

void Toolbar::PulsarBoton(std::string_view key) {
    if (!IsAvailable(key)) return;
    // FindButton cannot return null after IsAvailable succeeded. The handler gets the stored
    // spelling, so "grabar" arrives as "GRABAR".
    std::string clave = FindButton(key)->Key;
    if (OnBotonPulsado) OnBotonPulsado(clave);
}

bool Toolbar::GetProp(const std::string& k, vb::Variant& out) const {
    // The prefix has 13 letters, so the digit sits at position 13 and picks the switch:
    // "habilitaboton3" reads CONSULTAR. A name ending in 7 goes on to Control.
    if (k.rfind("habilitaboton", 0) == 0 && k.size() == 14 && k[13] >= '1' && k[13] <= '6') {
        out = switchOn(k[13] - '0');
        return true;
    }
    if (k == "stylebar") { out = styleBar_; return true; }
    return Control::GetProp(k, out);
}

bool Toolbar::SetProp(const std::string& k, const vb::Variant& v) {
    if (k.rfind("habilitaboton", 0) == 0 && k.size() == 14 && k[13] >= '1' && k[13] <= '6') {
        setSwitch(k[13] - '0', v.toBool());
        return true;
    }
    if (k == "stylebar") { SetStyleBar(v); return true; }
    return Control::SetProp(k, v);
}

}  // namespace forms
