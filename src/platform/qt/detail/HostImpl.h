#pragma once
// The Qt host's inner state: one window per loaded form, one view per
// control, the timers, and the application-wide event filter that turns key
// presses and clicks into calls on the forms.

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "forms/Form.h"
#include "qt/QtHost.h"

class QEventLoop;

namespace qthost::detail {

class ControlView;
class FormWindow;

struct FormState {
    QPointer<FormWindow> window;
    std::vector<QEventLoop*> modalLoops;  // innermost last
};

}  // namespace qthost::detail

namespace qthost {

struct QtHost::Impl : QObject {
    explicit Impl(QtHost& h);
    ~Impl() override;

    QtHost& host;
    std::unordered_map<const forms::Form*, detail::FormState> forms;
    std::unordered_map<const forms::Control*, std::unique_ptr<detail::ControlView>> views;
    QHash<const QWidget*, detail::ControlView*> viewOfWidget;
    std::unordered_map<forms::Timer*, QTimer*> timers;
    QSet<detail::ControlView*> dirty;
    bool flushQueued = false;
    std::vector<QPointer<QWidget>> blockedWindows;
    std::function<void()> onLastFormGone;
    QElapsedTimer clock;

    // Keys whose press went through Form::PressKey (their release is part of
    // it) and keys left to the widget's own handling (their release too).
    QSet<int> pressKeyCodes;
    QSet<int> nativeKeyCodes;
    // Keys whose press a form's window took: the release of a key pressed
    // elsewhere (the Escape that closed a message box) is not the window's.
    QSet<int> downKeyCodes;
    // A double click's second release raises no second Click.
    bool releaseAfterDoubleClick = false;
    // The last press and double click taken, by view and time: the same
    // event reaching a parent widget of the view is not taken again.
    const detail::ControlView* lastPressView = nullptr;
    quint64 lastPressStamp = 0;
    const detail::ControlView* lastDblClickView = nullptr;
    quint64 lastDblClickStamp = 0;

    // Runs a call into the forms from an event of the toolkit: a run-time
    // error that no handler trapped is shown to the operator and the program
    // goes on; exceptions never cross Qt's event loop.
    void Guard(const std::function<void()>& f);
    // Same, silently.
    static void Quiet(const std::function<void()>& f);

    detail::FormWindow* WindowOf(const forms::Form& f) const;
    detail::ControlView* ViewOf(const forms::Control& c) const;
    // The view a widget (or one of its inner widgets) draws.
    detail::ControlView* ViewOfWidget(const QWidget* w) const;
    // Where a control's widget goes: its container's inner area or the window.
    QWidget* ParentWidgetFor(const forms::Control& c) const;

    void BuildWindow(forms::Form& f);
    void DropWindow(const forms::Form& f, bool destroyed);
    void AddView(forms::Control& c);
    void RemoveView(const forms::Control& c);
    void SyncWindow(forms::Form& f);
    // Redraws a control now, or once events run (lists and grids).
    void ControlChanged(forms::Control& c);
    void Flush();
    void QuitModalLoops(const forms::Form& f);
    void CheckLastFormGone();
    void ApplyFocus(forms::Form& f);
    bool IsBlocked(const QWidget* window) const;

    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool KeyPress(detail::FormWindow& win, QWidget* target, QKeyEvent& e);
    bool KeyRelease(detail::FormWindow& win, QKeyEvent& e);
    bool MousePress(detail::FormWindow& win, QWidget* target);
};

}  // namespace qthost
