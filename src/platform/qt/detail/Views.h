#pragma once
// A view draws one control with Qt widgets and feeds the operator's actions
// on them back into the control. Views are rebuilt from their control on
// every change (Sync); while a view syncs, the signals its widgets emit are
// not taken for the operator's.

#include <QAbstractScrollArea>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "qt/detail/HostImpl.h"

namespace qthost::detail {

// The top-level window of a loaded form; the form's controls are its
// children, placed at their twip positions.
class FormWindow : public QWidget {
public:
    FormWindow(QtHost::Impl& host, forms::Form& form);
    forms::Form* form() const { return form_; }
    // The form object is going away: the window only waits to be deleted.
    void Detach() { form_ = nullptr; }
    // Model to window; geometry changes made here are not the operator's.
    void Sync();
    bool applying() const { return applying_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    static Qt::WindowFlags FlagsFor(const forms::Form& f);
    // A window without a border gets a one-pixel edge drawn over its
    // controls, so it stands out from what lies behind it.
    void UpdateEdge();
    QPointer<QWidget> edge_;
    QtHost::Impl& host_;
    forms::Form* form_;
    bool applying_ = false;
};

class ControlView {
public:
    ControlView(QtHost::Impl& host, forms::Control& control);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    forms::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }
    // Where the controls this one contains are placed.
    virtual QWidget* ChildArea() const { return widget_; }
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* FocusWidget() const { return widget_; }
    // Lists and grids redraw once events run, so filling them row by row
    // does not redraw them once per row.
    virtual bool Deferred() const { return false; }

    // Model to widget.
    void Sync();
    bool syncing() const { return syncing_; }

    // After a key press that no handler swallowed: whether the widget moves
    // its own caret or selection (the view then copies the result back).
    virtual bool NativeKey(int /*keyCode*/, int /*shift*/) const { return false; }
    // Whether a mouse click on the widget raises the control's Click
    // (widgets without a click signal of their own).
    virtual bool ClickOnRelease() const { return false; }
    // A mouse button went down on the widget (before the widget sees it).
    virtual void MousePressed() {}
    // Lists and grids: one line per shown column that cuts its cells.
    virtual std::vector<std::string> CutCells() const { return {}; }

protected:
    // Installs the widget (replacing any earlier one, which is deleted).
    void SetWidget(QWidget* w);
    // Widgets inside the view that belong to it for input (inner editors).
    void Register(QWidget* inner);
    // Runs before the common properties are applied (a view may switch widget).
    virtual void Prepare() {}
    // Where the widget goes inside its parent, in pixels.
    virtual QRect Geometry() const;
    virtual void SyncOwn() = 0;
    // Background and text colours on the palette roles this kind uses.
    virtual void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const;
    // Whether the widget paints its own background in the back colour.
    virtual bool FillsBackground() const { return false; }

    // Runs an operator's action on the control (not while syncing), then
    // brings the widget back in line with the control, if both still exist.
    void FromWidget(const std::function<void()>& action);

    QtHost::Impl& host_;
    forms::Control& control_;

private:
    void SyncCommon();
    QPointer<QWidget> widget_;
    std::vector<QPointer<QWidget>> inner_;
    bool syncing_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// An item view (list or tree) whose current row is its control's alone:
// Qt's view would frame its first row by itself on getting the focus with
// no current row, a row the control does not hold as current.
template <class View>
class OwnCurrentRow : public View {
protected:
    void focusInEvent(QFocusEvent* e) override {
        QAbstractScrollArea::focusInEvent(e);
        this->viewport()->update();
    }
};

// A frame in the highlight colour along a widget's edge while the widget has
// the focus, for widgets whose own sign cannot be seen: lists, grids, trees
// and multi-line boxes (a chosen row only turns a shade brighter; a list
// without one, or a locked box without a caret, shows nothing at all) and
// picture boxes. The view's widget gets it when it is a scroll area.
void AddFocusFrame(QWidget* w);

// Drawn column widths, in pixels: a column narrower than its cells (`need`)
// grows into the room the columns leave free, then takes the width that
// columns wider than their own need can give (the rightmost first); a column
// still short takes its need all the same and the control scrolls sideways,
// so no cell is cut. Widths of 0 (hidden columns) stay 0.
// `room` is the width the columns may take together.
std::vector<int> FitColumns(std::vector<int> widths, const std::vector<int>& need, int room);
// The lines CutCells reports: shown columns drawn narrower than their cells.
std::vector<std::string> CutColumns(const std::vector<int>& widths, const std::vector<int>& need,
                                    const std::vector<QString>& names);

// Whether a control shows where it is: visible, and on the shown page of a
// tab control that holds it.
bool ShownInContainer(const forms::Control& c);

// The view for a control; nullptr for controls that draw nothing (timers,
// image lists).
std::unique_ptr<ControlView> MakeView(QtHost::Impl& host, forms::Control& c);

// Per family of controls (ViewsBasic.cpp, ViewsLists.cpp, ViewsTree.cpp,
// ViewsBars.cpp, ViewPicture.cpp); nullptr when the control is not theirs.
std::unique_ptr<ControlView> MakeBasicView(QtHost::Impl& host, forms::Control& c);
std::unique_ptr<ControlView> MakeListView(QtHost::Impl& host, forms::Control& c);
std::unique_ptr<ControlView> MakeTreeView(QtHost::Impl& host, forms::Control& c);
std::unique_ptr<ControlView> MakeBarView(QtHost::Impl& host, forms::Control& c);
std::unique_ptr<ControlView> MakePictureView(QtHost::Impl& host, forms::Control& c);

}  // namespace qthost::detail
