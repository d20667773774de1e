/*
 * Carries state both ways between the forms' model and the Qt widgets that draw it. The Sync
 * methods copy the model onto a window or widget, while window events and FromWidget pass the
 * operator's changes to the model through the host's Guard. The flags applying_ and syncing_ are
 * set during the model-to-widget direction, so events and signals caused by those writes are not
 * taken for the operator's. MakeView chooses the view for a control, and two transparent overlays
 * draw the edge of borderless windows and the focus frame.
 */
#include "qt/detail/Views.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QIcon>

#include <algorithm>

#include "forms/BarControls.h"
#include "qt/detail/Convert.h"

namespace qthost::detail {

// ---- the form's window ----

namespace {

// Covers the whole window but paints only its outline; mouse events pass through to the controls
// beneath.
class EdgeOverlay : public QWidget {
public:
    explicit EdgeOverlay(QWidget* window) : QWidget(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("windowEdge"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::Dark), 1));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 100 by 50
        // is shrunk to 99 by 49 to keep the right and bottom lines inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// A widget of its own above the target's others, so scrolling never moves it.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* target) : QWidget(target), target_(target) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("focusFrame"));
        hide();
        target->installEventFilter(this);
    }

protected:
    // Each of the three events recomputes the frame from the target's present size and focus, so
    // their order does not matter. Returning false lets the target handle the event as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            setGeometry(target_->rect());
            setVisible(target_->hasFocus());
            // Children added to the target since the last focus change would otherwise lie over
            // the frame.
            if (isVisible()) raise();
            break;
        default:
            break;
        }
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(target_->palette().color(QPalette::Active, QPalette::Highlight), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QWidget* target_;
};

}  // namespace

// The frame is a Qt child of the widget and is deleted with it, so no pointer is kept.
void AddFocusFrame(QWidget* w) { new FocusFrame(w); }

FormWindow::FormWindow(QtHost::Impl& host, forms::Form& form)
    : QWidget(nullptr, FlagsFor(form)), host_(host), form_(&form) {
    setObjectName(Q(form.Name()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
}

// Works out the flags from the form alone, so Sync can compare them with the window's. A
// vbFixedDialog form with a control box, shown in the taskbar, becomes a Qt::Dialog with title,
// system menu and close button; minimize and maximize buttons are left to vbFixedSingle and
// vbSizable.
Qt::WindowFlags FormWindow::FlagsFor(const forms::Form& f) {
    const int bs = f.BorderStyle();
    const bool tool = bs == forms::vbFixedToolWindow || bs == forms::vbSizableToolWindow;
    Qt::WindowFlags fl = Qt::Window;
    // A window kept out of the taskbar is a tool window to the desktop.
    if (tool || !f.ShowInTaskbar()) fl = Qt::Tool;
    else if (bs == forms::vbFixedDialog) fl = Qt::Dialog;
    if (bs == forms::vbBSNone) {
        fl |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint switches off Qt's default decorations, so the window asks only for
        // the buttons added here.
        fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (f.ControlBox()) {
            fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (bs == forms::vbFixedSingle || bs == forms::vbSizable) {
                if (f.MinButton()) fl |= Qt::WindowMinimizeButtonHint;
                if (f.MaxButton()) fl |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    if (f.AlwaysOnTop()) fl |= Qt::WindowStaysOnTopHint;
    return fl;
}

void FormWindow::Sync() {
    if (!form_) return;
    const forms::Form& f = *form_;
    // Resizing, moving and changing state below can call the event handlers at once; they see this
    // flag and do not write back to the form.
    applying_ = true;
    const Qt::WindowFlags flags = FlagsFor(f);
    // Compared first so that an ordinary change, such as a new caption, does not hide and reshow
    // the window.
    if (windowFlags() != flags) {
        const bool shown = isVisible();
        setWindowFlags(flags);  // hides the window
        if (shown) show();
    }
    setWindowTitle(Q(f.Caption()));
    if (!f.Icon().IsEmpty()) setWindowIcon(QIcon(ToPixmap(f.Icon())));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(f.BackColor()));
    setPalette(pal);
    setFont(ToQFont(f.Font()));
    // Setting a style sheet restyles the window and its children, so an unchanged one is not set
    // again.
    if (styleSheet() != Q(f.StyleSheet())) setStyleSheet(Q(f.StyleSheet()));
    setWindowOpacity(f.Opacity() / 255.0);
    setEnabled(f.Enabled());

    Qt::WindowStates state = Qt::WindowNoState;
    if (f.WindowState() == forms::vbMinimized) state = Qt::WindowMinimized;
    else if (f.WindowState() == forms::vbMaximized) state = Qt::WindowMaximized;
    // Size and position are applied in the normal state only; a minimized or maximized window
    // keeps the bounds the desktop gives it.
    if (state == Qt::WindowNoState) {
        const QSize size(std::max(1, Px(f.Width())), std::max(1, Px(f.Height())));
        const int bs = f.BorderStyle();
        if (bs == forms::vbSizable || bs == forms::vbSizableToolWindow) {
            // Lifts the limits an earlier setFixedSize left behind; without this, a form changed
            // to a sizable border would stay at its old size.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(size);
        } else {
            setFixedSize(size);
        }
        move(Px(f.Left()), Px(f.Top()));
    }
    // Only these two bits are compared, because windowState can carry others, such as the active
    // flag.
    if ((windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) != state) setWindowState(state);
    UpdateEdge();
    applying_ = false;
}

// Creates the overlay when a borderless form first needs it and drops it once the form has a
// border. Raising it keeps the outline above the controls.
void FormWindow::UpdateEdge() {
    const bool wanted = form_ && form_->BorderStyle() == forms::vbBSNone;
    if (!wanted) {
        if (edge_) edge_->deleteLater();
        edge_ = nullptr;
        return;
    }
    if (!edge_) edge_ = new EdgeOverlay(this);
    edge_->setGeometry(rect());
    edge_->show();
    edge_->raise();
}

// Qt's own close is turned down in every case; the form's Close decides what happens. The lambda
// captures the form and not this window, so it reads no window member while the form may be
// unloading.
void FormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (!form_ || host_.IsBlocked(this) || !form_->ControlBox()) return;
    forms::Form* f = form_;
    host_.Guard([f] { f->Close(); });
}

// Passes a size to the form only when its pixel size differs. A width of 1000 twips is no whole
// number of pixels at 15 each, so writing back an unchanged window would turn it into 990 or 1005.
void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (edge_) edge_->setGeometry(rect());
    if (applying_ || !form_ || !isVisible() || (windowState() & Qt::WindowMinimized)) return;
    forms::Form* f = form_;
    // Only a size the model does not already draw at is the operator's.
    if (Px(f->Width()) == width() && Px(f->Height()) == height()) return;
    const int w = static_cast<int>(Twips(width())), h = static_cast<int>(Twips(height()));
    host_.Guard([f, w, h] { f->Move(f->Left(), f->Top(), w, h); });
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // The position of a minimized or maximized window must not replace the form's Left and Top.
    if (applying_ || !form_ || !isVisible() || windowState() != Qt::WindowNoState) return;
    forms::Form* f = form_;
    if (Px(f->Left()) == x() && Px(f->Top()) == y()) return;
    const int left = static_cast<int>(Twips(x())), top = static_cast<int>(Twips(y()));
    host_.Guard([f, left, top] { f->Move(left, top); });
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange || applying_ || !form_) return;
    int state = forms::vbNormal;
    // A window minimized while maximized can carry both bits, and counts as minimized.
    if (windowState() & Qt::WindowMinimized) state = forms::vbMinimized;
    else if (windowState() & Qt::WindowMaximized) state = forms::vbMaximized;
    forms::Form* f = form_;
    if (f->WindowState() != state) host_.Guard([f, state] { f->SetWindowState(state); });
}

bool FormWindow::event(QEvent* e) {
    // Controls added later must not cover the edge.
    if (e->type() == QEvent::ChildPolished && edge_ && static_cast<QChildEvent*>(e)->child() != edge_) edge_->raise();
    // Activation can also arrive while the window is being set up or taken down, so the form hears
    // of it only when loaded and visible.
    if (e->type() == QEvent::WindowActivate && form_ && form_->Visible() && form_->IsLoaded()) {
        forms::Form* f = form_;
        host_.Guard([f] { f->Activate(); });
    }
    return QWidget::event(e);
}

// ---- control views ----

bool ShownInContainer(const forms::Control& c) { return c.ShownInContainer(); }

ControlView::ControlView(QtHost::Impl& host, forms::Control& control) : host_(host), control_(control) {}

// Clears the shared alive flag first: a FromWidget call still running further up the stack holds a
// copy and then leaves this view alone. The widget is hidden now but deleted later, since the
// destructor may be running inside one of its own signals.
ControlView::~ControlView() {
    *alive_ = false;
    // The widgets outlive the view until events run; nothing they emit
    // meanwhile may reach it.
    for (auto& w : inner_)
        if (w) {
            host_.viewOfWidget.remove(w);
            QObject::disconnect(w, nullptr, nullptr, nullptr);
        }
    if (widget_) {
        QObject::disconnect(widget_, nullptr, nullptr, nullptr);
        host_.viewOfWidget.remove(widget_);
        widget_->hide();
        widget_->deleteLater();
    }
}

// Takes a new widget, first letting go of the old one if the view replaces it. Parent, geometry
// and colours come with the next Sync.
void ControlView::SetWidget(QWidget* w) {
    if (widget_) {
        QObject::disconnect(widget_, nullptr, nullptr, nullptr);
        host_.viewOfWidget.remove(widget_);
        widget_->hide();
        widget_->deleteLater();
    }
    widget_ = w;
    if (!w) return;
    // Elements of a control array share a name, so the index is added: element 2 of "cmdKey"
    // becomes "cmdKey_2".
    w->setObjectName(Q(control_.Name()) +
                     (control_.IsArrayElement() ? QStringLiteral("_%1").arg(control_.Index()) : QString()));
    // The forms move the focus themselves (Tab, Enter, clicks): the widget
    // only takes it from a click, which the host first asks the form about.
    w->setFocusPolicy(control_.CanFocus() ? Qt::ClickFocus : Qt::NoFocus);
    if (qobject_cast<QAbstractScrollArea*>(w)) AddFocusFrame(w);
    host_.viewOfWidget.insert(w, this);
}

// Maps a part inside the main widget to the same view, so a lookup by either widget finds it.
void ControlView::Register(QWidget* inner) {
    inner_.emplace_back(inner);
    host_.viewOfWidget.insert(inner, this);
}

// The subclass's part runs last because it may build on the common one: the picture box fits its
// surface into a frame that already has its new geometry. The flag also stops a nested Sync.
void ControlView::Sync() {
    if (syncing_) return;
    syncing_ = true;
    QtHost::Impl::Quiet([this] {
        Prepare();
        SyncCommon();
        SyncOwn();
    });
    syncing_ = false;
}

void ControlView::SyncCommon() {
    QWidget* w = widget_;
    if (!w) return;
    // Reparenting hides a widget, so it is done only when the parent differs, and setVisible at
    // the end shows it again.
    if (QWidget* parent = host_.ParentWidgetFor(control_); parent && w->parentWidget() != parent) w->setParent(parent);
    w->setGeometry(Geometry());
    w->setEnabled(control_.Enabled());
    w->setFont(ToQFont(control_.Font()));
    w->setToolTip(Q(control_.ToolTipText()));
    QPalette pal = w->palette();
    // These colours go to every colour group, the disabled one included, which is why the disabled
    // text roles are put back afterwards.
    ApplyColors(pal, ToQColor(control_.BackColor()), ToQColor(control_.ForeColor()));
    // The control's text colour is for the enabled states: a disabled control
    // keeps the desktop's disabled text colour, so it looks disabled.
    const QPalette desktop = QApplication::palette(w);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(QPalette::Disabled, role, desktop.color(QPalette::Disabled, role));
    w->setPalette(pal);
    w->setAutoFillBackground(FillsBackground());
    w->setVisible(ShownInContainer(control_));
}

QRect ControlView::Geometry() const {
    return PxRect(control_.Left(), control_.Top(), control_.Width(), control_.Height());
}

void ControlView::ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const {
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::ButtonText, fore);
}

// Runs an operator's action on the control, then syncs so the widget shows what the control
// accepted, even if that differs from what was typed. The action may destroy this view, so the
// flag is copied beforehand and no member is touched once it reads false.
void ControlView::FromWidget(const std::function<void()>& action) {
    if (syncing_) return;
    auto alive = alive_;
    host_.Guard(action);
    if (*alive) Sync();
}

// Widens each visible column to its need, first from free room, then from spare width of other
// columns. Widths 50 and 100 with needs 80 and 60 in a room of 160: the first takes the 10 free,
// then 20 from the second, giving 80 and 80. Columns of width 0 or less neither grow nor give.
std::vector<int> FitColumns(std::vector<int> widths, const std::vector<int>& need, int room) {
    const size_t n = std::min(widths.size(), need.size());
    int total = 0;
    for (int w : widths) total += w;
    for (size_t c = 0; c < n; ++c) {
        if (widths[c] <= 0 || need[c] <= widths[c]) continue;
        int want = need[c] - widths[c];
        const int free = std::min(want, std::max(0, room - total));
        widths[c] += free;
        total += free;
        want -= free;
        // Spare width of the other columns, the rightmost first.
        for (size_t d = n; d-- > 0 && want > 0;) {
            if (d == c || widths[d] <= 0) continue;
            // Negative for a column that is itself too narrow, which is then passed over; no
            // column gives below its own need.
            const int give = std::min(want, widths[d] - need[d]);
            if (give <= 0) continue;
            widths[d] -= give;
            widths[c] += give;
            want -= give;
        }
        // Past the room: the control scrolls sideways rather than cut cells.
        widths[c] += want;
        total += want;
    }
    return widths;
}

// Lists visible columns narrower than their need; a column without a name is called by its number,
// counted from 1.
std::vector<std::string> CutColumns(const std::vector<int>& widths, const std::vector<int>& need,
                                    const std::vector<QString>& names) {
    std::vector<std::string> out;
    const size_t n = std::min(widths.size(), need.size());
    for (size_t c = 0; c < n; ++c)
        if (widths[c] > 0 && need[c] > widths[c])
            out.push_back("column \"" + S(c < names.size() ? names[c] : QString::number(c + 1)) + "\" cuts its cells: " +
                          std::to_string(need[c]) + " px needed, " + std::to_string(widths[c]) + " drawn");
    return out;
}

// The first factory to return a view wins, so the order matters if two accept the same control.
// The result is null when none does.
std::unique_ptr<ControlView> MakeView(QtHost::Impl& host, forms::Control& c) {
    if (auto v = MakeBasicView(host, c)) return v;
    if (auto v = MakeListView(host, c)) return v;
    if (auto v = MakeTreeView(host, c)) return v;
    if (auto v = MakeBarView(host, c)) return v;
    if (auto v = MakePictureView(host, c)) return v;
    return nullptr;
}

}  // namespace qthost::detail
