// The host's side of the forms' life: windows, views, modal loops, focus,
// timers and the input block.

#include <QApplication>
#include <QEventLoop>

#include <algorithm>
#include <iostream>

#include "forms/BarControls.h"
#include "qt/detail/Convert.h"
#include "qt/detail/HostImpl.h"
#include "qt/detail/Views.h"
#include "runtime/Errors.h"

namespace qthost {

using detail::ControlView;
using detail::FormWindow;

// The filter sees the events of every object in the application's thread, so the QApplication must
// exist before the host.
QtHost::Impl::Impl(QtHost& h) : host(h) {
    clock.start();
    qApp->installEventFilter(this);
}

QtHost::Impl::~Impl() {
    qApp->removeEventFilter(this);
    for (auto& [t, q] : timers) delete q;
    timers.clear();
    // `dirty` holds plain pointers to views that `views` owns, so it is emptied first.
    dirty.clear();
    views.clear();
    for (auto& [f, st] : forms) {
        for (QEventLoop* loop : st.modalLoops) loop->quit();
        delete st.window.data();
    }
    forms.clear();
}

void QtHost::Impl::Quiet(const std::function<void()>& f) {
    try {
        f();
    } catch (...) {
    }
}

// Runs program code called from Qt, where an exception must not travel through the event loop. A
// runtime error is reported with its number and description, other exceptions with what they
// offer.
void QtHost::Impl::Guard(const std::function<void()>& f) {
    std::string message;
    try {
        f();
        return;
    } catch (const forms::ProgramEnded& e) {
        host.EndProgram(e.code);
    } catch (const vb::RuntimeError& e) {
        message = "Se ha producido el error '" + std::to_string(e.Number()) + "' en tiempo de ejecución:\n\n" +
                  e.Description();
    } catch (const std::exception& e) {
        message = std::string("Error inesperado:\n\n") + e.what();
    } catch (...) {
        message = "Error inesperado.";
    }
    std::cerr << message << std::endl;
    // The text is already on stderr in case the box cannot be shown, and Quiet stops an exception
    // from the box itself.
    Quiet([&] { host.MsgBox(message, forms::vbCritical, std::string()); });
}

// Null both for a form without an entry and for one whose window Qt has already deleted, as the
// QPointer then clears itself.
FormWindow* QtHost::Impl::WindowOf(const forms::Form& f) const {
    auto it = forms.find(&f);
    return it == forms.end() ? nullptr : it->second.window.data();
}

ControlView* QtHost::Impl::ViewOf(const forms::Control& c) const {
    auto it = views.find(&c);
    return it == views.end() ? nullptr : it->second.get();
}

// Climbs from an inner widget, such as a part of a composite control, to the nearest one
// registered for a view. The search stops at the top-level window, so a dialog is not taken for
// part of the control that owns it.
ControlView* QtHost::Impl::ViewOfWidget(const QWidget* w) const {
    for (; w; w = w->parentWidget()) {
        if (auto* v = viewOfWidget.value(w, nullptr)) return v;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// A container without a view or a child area is passed over, and the control then sits directly on
// the form's window.
QWidget* QtHost::Impl::ParentWidgetFor(const forms::Control& c) const {
    if (const forms::Control* k = c.Container())
        if (ControlView* v = ViewOf(*k); v && v->ChildArea()) return v->ChildArea();
    return WindowOf(c.Parent());
}

void QtHost::Impl::BuildWindow(forms::Form& f) {
    auto& st = forms[&f];
    // Repeated calls do nothing while the window exists. If it was deleted, it is built anew, and
    // views still registered are kept.
    if (st.window) return;
    st.window = new FormWindow(*this, f);
    for (forms::Control* c : f.Controls())
        if (!views.count(c))
            if (auto v = detail::MakeView(*this, *c)) views.emplace(c, std::move(v));
    // Containers exist now, so every widget finds its parent.
    for (forms::Control* c : f.Controls())
        if (ControlView* v = ViewOf(*c)) v->Sync();
    st.window->Sync();
}

// Takes down what the host holds for a form. Unloading leaves the timers alone; destroying removes
// them too, because they are keyed by controls of the form. That happens before the early return,
// since a form can have timers without a window.
void QtHost::Impl::DropWindow(const forms::Form& f, bool destroyed) {
    auto it = forms.find(&f);
    if (destroyed)
        for (auto t = timers.begin(); t != timers.end();) {
            if (&t->first->Parent() == &f) {
                t->second->stop();
                // Deletion is put off because this may be the timer whose handler is running: its
                // timeout lambda still uses the QTimer after Fire returns.
                t->second->deleteLater();
                t = timers.erase(t);
            } else {
                ++t;
            }
        }
    if (it == forms.end()) return;
    for (QEventLoop* loop : it->second.modalLoops) loop->quit();
    for (auto v = views.begin(); v != views.end();) {
        if (&v->first->Parent() == &f) {
            // Flush would otherwise call Sync on a destroyed view.
            dirty.remove(v->second.get());
            v = views.erase(v);
        } else {
            ++v;
        }
    }
    if (FormWindow* win = it->second.window) {
        blockedWindows.erase(std::remove_if(blockedWindows.begin(), blockedWindows.end(),
                                            [win](const QPointer<QWidget>& w) { return w == win; }),
                             blockedWindows.end());
        win->Detach();
        win->hide();
        win->deleteLater();  // the window may be inside one of its own events
    }
    forms.erase(it);
}

// Without a window there is nothing to do yet: BuildWindow makes the views of all the form's
// controls later.
void QtHost::Impl::AddView(forms::Control& c) {
    if (!WindowOf(c.Parent()) || views.count(&c)) return;
    auto v = detail::MakeView(*this, c);
    if (!v) return;
    ControlView* view = v.get();
    views.emplace(&c, std::move(v));
    view->Sync();
}

void QtHost::Impl::RemoveView(const forms::Control& c) {
    auto it = views.find(&c);
    if (it == views.end()) return;
    ControlView* gone = it->second.get();
    dirty.remove(gone);
    // What the control held moves to its own container (the form has
    // already re-parented them); their widgets must outlive this one.
    QWidget* area = gone->ChildArea();
    views.erase(it);
    if (!area) return;
    for (auto& [ctl, view] : views)
        if (view->widget() && view->widget()->parentWidget() == area) view->Sync();
}

void QtHost::Impl::SyncWindow(forms::Form& f) {
    if (FormWindow* win = WindowOf(f)) win->Sync();
}

void QtHost::Impl::ControlChanged(forms::Control& c) {
    ControlView* v = ViewOf(c);
    if (!v) return;
    // Deferred views are only collected here, so ten changes in one handler cost one Sync on the
    // next pass of the event loop. The others are brought up to date at once.
    if (v->Deferred()) {
        dirty.insert(v);
        if (!flushQueued) {
            flushQueued = true;
            QTimer::singleShot(0, this, [this] { Flush(); });
        }
    } else {
        v->Sync();
    }
    // A tab control shows the controls of its current page only.
    if (dynamic_cast<forms::SSTab*>(&c))
        for (auto& [ctl, view] : views)
            if (ctl->Container() == &c && view->widget()) view->widget()->setVisible(detail::ShownInContainer(*ctl));
}

void QtHost::Impl::Flush() {
    // Cleared first, so that a change arriving during the loop can queue a new flush.
    flushQueued = false;
    while (!dirty.isEmpty()) {
        ControlView* v = *dirty.begin();
        // The view leaves the set before its Sync, and the loop starts again from begin() each
        // time, because Sync may add or remove entries.
        dirty.erase(dirty.begin());
        v->Sync();
    }
}

void QtHost::Impl::QuitModalLoops(const forms::Form& f) {
    auto it = forms.find(&f);
    if (it == forms.end()) return;
    for (QEventLoop* loop : it->second.modalLoops) loop->quit();
}

void QtHost::Impl::CheckLastFormGone() {
    if (!onLastFormGone) return;
    // Checked once events run: a handler often unloads one window and then
    // shows the next.
    QTimer::singleShot(0, this, [this] {
        // Both conditions are tested again, as a form may have been loaded or the callback
        // replaced in the meantime.
        if (forms.empty() && onLastFormGone) onLastFormGone();
    });
}

void QtHost::Impl::ApplyFocus(forms::Form& f) {
    FormWindow* win = WindowOf(f);
    if (!win) return;
    if (forms::Control* a = f.ActiveControl())
        if (ControlView* v = ViewOf(*a); v && v->FocusWidget()) {
            // A pending change is applied before the focus is given, so the widget already has the
            // control's current state.
            if (v->Deferred()) v->Sync();
            // The focus mark shows on every control, whether the focus came
            // from a key, a click or the program.
            win->setAttribute(Qt::WA_KeyboardFocusChange, true);
            v->FocusWidget()->setFocus(Qt::OtherFocusReason);
            return;
        }
    // With no active control that can take the focus, no widget of the window should keep it.
    if (QWidget* fw = win->focusWidget()) fw->clearFocus();
}

// Blocks just the windows that were visible when the block began; FormShown takes a window off the
// list again.
bool QtHost::Impl::IsBlocked(const QWidget* window) const {
    if (!host.InputBlocked()) return false;
    return std::any_of(blockedWindows.begin(), blockedWindows.end(),
                       [window](const QPointer<QWidget>& w) { return w == window; });
}

// ---- QtHost: the forms' notifications ----

QtHost::QtHost() : impl_(std::make_unique<Impl>(*this)) {
    // Qt would otherwise quit with the last visible window. Here the end depends on the `forms`
    // map being empty, so a form that is loaded but hidden keeps the program running.
    QApplication::setQuitOnLastWindowClosed(false);
    detail::InstallFontSubstitutes();
}

QtHost::~QtHost() = default;

void QtHost::FormLoaded(forms::Form& f) { impl_->BuildWindow(f); }

void QtHost::FormShown(forms::Form& f, bool modal) {
    if (!impl_->WindowOf(f)) impl_->BuildWindow(f);
    FormWindow* win = impl_->WindowOf(f);
    // Pending changes are applied before show(), so the window does not first appear with old
    // contents.
    impl_->Flush();
    win->Sync();
    // A window shown while input is blocked is the one that must take it.
    auto& blocked = impl_->blockedWindows;
    blocked.erase(std::remove_if(blocked.begin(), blocked.end(), [win](const QPointer<QWidget>& w) { return w == win; }),
                  blocked.end());
    // Qt applies a change of modality only when a window is shown, so a visible one is left as it
    // is.
    if (!win->isVisible()) win->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    win->show();
    win->raise();
    win->activateWindow();
    impl_->ApplyFocus(f);
}

void QtHost::RunModal(forms::Form& f) {
    // A form hidden or unloaded before this call has already sent its quit signal, and a loop
    // started now would wait for one that may not come.
    if (!f.Visible() || !f.IsLoaded() || !impl_->WindowOf(f)) return;
    QEventLoop loop;
    impl_->forms[&f].modalLoops.push_back(&loop);
    loop.exec(QEventLoop::DialogExec);
    // Handlers run inside the loop may have unloaded the form, so the entry is looked up afresh.
    // If it is still there, the pointer to the local loop must be taken out before this function
    // returns.
    auto it = impl_->forms.find(&f);
    if (it == impl_->forms.end()) return;
    auto& loops = it->second.modalLoops;
    loops.erase(std::remove(loops.begin(), loops.end(), &loop), loops.end());
    if (FormWindow* win = it->second.window; win && !win->isVisible()) win->setWindowModality(Qt::NonModal);
}

void QtHost::FormHidden(forms::Form& f) {
    if (FormWindow* win = impl_->WindowOf(f)) {
        win->hide();
        win->setWindowModality(Qt::NonModal);
    }
    // Hiding a modal form is what lets its RunModal return.
    impl_->QuitModalLoops(f);
}

void QtHost::FormUnloaded(forms::Form& f) {
    impl_->DropWindow(f, false);
    impl_->CheckLastFormGone();
}

void QtHost::FormDestroyed(forms::Form& f) {
    impl_->DropWindow(f, true);
    impl_->CheckLastFormGone();
}

void QtHost::FormChanged(forms::Form& f) { impl_->SyncWindow(f); }
void QtHost::ControlAdded(forms::Control& c) { impl_->AddView(c); }

void QtHost::ControlRemoved(forms::Control& c) {
    // For a control that is no timer the cast gives null, which is never a key in the map, so the
    // search finds nothing.
    if (auto it = impl_->timers.find(dynamic_cast<forms::Timer*>(&c)); it != impl_->timers.end()) {
        it->second->stop();
        it->second->deleteLater();
        impl_->timers.erase(it);
    }
    impl_->RemoveView(c);
}

void QtHost::ControlChanged(forms::Control& c) { impl_->ControlChanged(c); }
void QtHost::FocusMoved(forms::Form& f, forms::Control*) { impl_->ApplyFocus(f); }

void QtHost::TimerChanged(forms::Timer& t, bool running) {
    auto& timers = impl_->timers;
    auto it = timers.find(&t);
    if (!running) {
        if (it != timers.end()) {
            it->second->stop();
            it->second->deleteLater();
            timers.erase(it);
        }
        return;
    }
    QTimer* q = it != timers.end() ? it->second : nullptr;
    if (!q) {
        q = new QTimer(impl_.get());
        timers.emplace(&t, q);
        forms::Timer* tp = &t;
        Impl* impl = impl_.get();
        QObject::connect(q, &QTimer::timeout, impl, [impl, tp, q] {
            auto found = impl->timers.find(tp);
            // `tp` may point to a timer that is gone, so it is used only if the map still pairs it
            // with this very QTimer.
            if (found == impl->timers.end() || found->second != q) return;
            // A handler that lets events run is not entered again by its
            // own timer meanwhile.
            if (q->property("firing").toBool()) return;
            q->setProperty("firing", true);
            impl->Guard([tp] { tp->Fire(); });
            q->setProperty("firing", false);
        });
    }
    // Starting a running QTimer restarts it with the new interval. An interval of 0 becomes 1 ms,
    // because Qt fires a zero timer on every pass of the event loop.
    q->start(std::max(1, t.Interval()));
}

void QtHost::InputBlockChanged(bool blocked) {
    impl_->blockedWindows.clear();
    if (!blocked) return;
    // Records the windows visible at this moment; those shown later stay usable.
    for (auto& [f, st] : impl_->forms)
        if (st.window && st.window->isVisible()) impl_->blockedWindows.emplace_back(st.window.data());
}

void QtHost::Flush() { impl_->Flush(); }

bool QtHost::HasWindow(const forms::Form& form) const { return impl_->WindowOf(form) != nullptr; }

void QtHost::SetOnLastFormGone(std::function<void()> quit) {
    impl_->onLastFormGone = std::move(quit);
    // The last form may have gone before the callback was set, so the check is queued here as
    // well.
    impl_->CheckLastFormGone();
}

}  // namespace qthost
