// The operator's keys and clicks on the forms' windows. Every key press goes
// through the form as a keystroke (KeyDown with key preview, the control's
// own handling, KeyPress per typed character, KeyUp), so handlers that
// change or swallow KeyCode / KeyAscii work as they do on the desktop; only
// caret and selection moves, and the clipboard keys, are left to the widget.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"
#include "qt/detail/Views.h"

namespace qthost {

using detail::ControlView;
using detail::FormWindow;

namespace {

bool IsInput(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

// The characters a key press types, as KeyAscii values: Ctrl+letter types
// the control character of the letter, as on the desktop.
std::vector<int> TypedChars(const QKeyEvent& e, int code, int shift) {
    std::vector<int> out;
    // Alt with a key is an access key or a command, never typing.
    if ((shift & forms::vbAltMask) && !(shift & forms::vbCtrlMask)) return out;
    if ((shift & forms::vbCtrlMask) && !(shift & forms::vbAltMask) && code >= forms::vbKeyA &&
        code < forms::vbKeyA + 26) {
        out.push_back(code - forms::vbKeyA + 1);
        return out;
    }
    for (char32_t cp : e.text().toUcs4())
        if (cp == forms::vbKeyBack || (cp >= 32 && cp != 127)) out.push_back(static_cast<int>(cp));
    return out;
}

}  // namespace

bool QtHost::Impl::eventFilter(QObject* obj, QEvent* ev) {
    // An access key of the form's controls is the form's: taken before the
    // widgets' own shortcuts, it comes back as a key press (PressKey).
    if (ev->type() == QEvent::ShortcutOverride) {
        auto* w = qobject_cast<QWidget*>(obj);
        auto* win = w ? dynamic_cast<FormWindow*>(w->window()) : nullptr;
        if (!win || !win->form() || IsBlocked(win)) return false;
        const auto& key = *static_cast<QKeyEvent*>(ev);
        if (!win->form()->IsAccessKey(detail::KeyCodeOf(key), detail::ShiftOf(key.modifiers()))) return false;
        ev->accept();
        return true;
    }
    if (!IsInput(ev->type())) return false;
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    auto* win = dynamic_cast<FormWindow*>(w->window());
    if (!win || !win->form()) return false;
    if (IsBlocked(win)) return true;
    switch (ev->type()) {
    case QEvent::Shortcut:  // a shortcut the form does not take (tab captions)
        return false;
    case QEvent::KeyPress: {
        // Ignored by the focus widget, a key travels up to its parents: it
        // was taken when it reached the focus widget.
        QWidget* focus = QApplication::focusWidget();
        if (focus && w != focus && w->isAncestorOf(focus)) return false;
        return KeyPress(*win, w, *static_cast<QKeyEvent*>(ev));
    }
    case QEvent::KeyRelease: {
        QWidget* focus = QApplication::focusWidget();
        if (focus && w != focus && w->isAncestorOf(focus)) return false;
        return KeyRelease(*win, *static_cast<QKeyEvent*>(ev));
    }
    case QEvent::MouseButtonPress: {
        // A press a widget ignores travels up to its parents: once per view.
        ControlView* v = ViewOfWidget(w);
        const auto stamp = static_cast<QMouseEvent*>(ev)->timestamp();
        if (v && stamp != 0 && v == lastPressView && stamp == lastPressStamp) return false;
        lastPressView = v;
        lastPressStamp = stamp;
        return MousePress(*win, w);
    }
    case QEvent::MouseButtonRelease: {
        ControlView* v = ViewOfWidget(w);
        if (!v || !v->ClickOnRelease()) return false;
        auto* me = static_cast<QMouseEvent*>(ev);
        if (releaseAfterDoubleClick) {
            releaseAfterDoubleClick = false;
        } else if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            forms::Control* c = &v->control();
            Guard([c] { c->Click(); });
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        ControlView* v = ViewOfWidget(w);
        const auto stamp = static_cast<QMouseEvent*>(ev)->timestamp();
        if (!v || (stamp != 0 && v == lastDblClickView && stamp == lastDblClickStamp)) return false;
        lastDblClickView = v;
        lastDblClickStamp = stamp;
        forms::Control* c = &v->control();
        const bool clickOnRelease = v->ClickOnRelease();
        Flush();
        Guard([c] {
            if (c->OnDblClick && c->IsEffectivelyVisible() && c->IsEffectivelyEnabled()) c->OnDblClick();
        });
        if (!clickOnRelease) return false;
        releaseAfterDoubleClick = true;
        return true;
    }
    default:
        return false;
    }
}

bool QtHost::Impl::KeyPress(FormWindow& win, QWidget*, QKeyEvent& e) {
    Flush();
    forms::Form* form = win.form();
    const int code = detail::KeyCodeOf(e);
    const int shift = detail::ShiftOf(e.modifiers());
    auto alive = [this, form] { return forms.count(form) != 0; };
    if (code != 0) downKeyCodes.insert(code);

    // Tab, Enter, Escape and the access keys move the focus or press a
    // button: the form's own keystroke does all of it.
    if (code == forms::vbKeyTab || code == forms::vbKeyReturn || code == forms::vbKeyEscape ||
        form->IsAccessKey(code, shift)) {
        pressKeyCodes.insert(code);
        Guard([form, code, shift] { form->PressKey(code, shift); });
        return true;
    }

    bool native = false;
    Guard([&] {
        bool swallowed = false;
        if (code != 0) {
            forms::Control* target = form->ActiveControl();
            const int k = form->DispatchKeyDown(code, shift);
            if (!alive()) return;
            swallowed = k == 0;
            if (!swallowed && target && target == form->ActiveControl()) {
                ControlView* v = ViewOf(*target);
                if (v && v->NativeKey(k, shift)) native = true;
                else target->DefaultKeyDown(k, shift);
                if (!alive()) return;
            }
        }
        for (int ch : TypedChars(e, code, shift)) {
            forms::Control* target = form->ActiveControl();
            const int typed = form->DispatchKeyPress(ch);
            if (!alive()) return;
            if (native) {
                // A clipboard key is the widget's, unless KeyPress swallowed it.
                if (typed == 0) native = false;
                continue;
            }
            if (typed != 0 && target && target == form->ActiveControl()) target->DefaultKeyPress(typed);
            if (!alive()) return;
        }
        if (swallowed) native = false;
    });
    if (native) {
        nativeKeyCodes.insert(code);
        return false;
    }
    return true;
}

bool QtHost::Impl::KeyRelease(FormWindow& win, QKeyEvent& e) {
    const int code = detail::KeyCodeOf(e);
    if (e.isAutoRepeat()) return !nativeKeyCodes.contains(code);
    if (!downKeyCodes.remove(code)) return true;
    if (pressKeyCodes.remove(code)) return true;
    const bool native = nativeKeyCodes.remove(code);
    if (code != 0) {
        forms::Form* form = win.form();
        const int shift = detail::ShiftOf(e.modifiers());
        Guard([form, code, shift] { form->DispatchKeyUp(code, shift); });
    }
    return !native;
}

bool QtHost::Impl::MousePress(FormWindow& win, QWidget* target) {
    Flush();
    ControlView* v = ViewOfWidget(target);
    if (!v) return false;
    forms::Form* form = win.form();
    forms::Control* c = &v->control();
    const bool clickOnRelease = v->ClickOnRelease();
    // The focus moves only when the control that has it lets it go
    // (Validate); otherwise the click is lost, as on the desktop.
    if (c->CanFocus() && form->ActiveControl() != c && c->IsEffectivelyVisible() && c->IsEffectivelyEnabled()) {
        Guard([c] { c->SetFocus(); });
        if (!forms.count(form)) return true;
        if (form->ActiveControl() != c) return true;
        v = ViewOf(*c);
        if (!v) return true;
    }
    v->MousePressed();
    return clickOnRelease;
}

}  // namespace qthost
