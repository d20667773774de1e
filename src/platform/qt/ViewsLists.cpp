// Views of the list box, the combo box and the flexible grid.

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTableView>

#include "forms/ListControls.h"
#include "qt/detail/Convert.h"
#include "qt/detail/GridModel.h"
#include "qt/detail/TextPositions.h"
#include "qt/detail/Views.h"

namespace qthost::detail {

namespace {

// Keeps a Qt widget in step with its control, for a list box, a combo box and a flexible grid.
// SyncOwn carries state from the control to the widget, while signal handlers carry the user's
// actions back through FromWidget. A sync makes the widget emit signals of its own, so the
// handlers it could set off test syncing() first and do nothing then. Rows, columns and indexes
// that come from the widget are checked against the control's counts before use. MakeListView
// picks the view from the control's dynamic type.
class ListBoxView : public ControlView {
public:
    ListBoxView(QtHost::Impl& host, forms::ListBox& c) : ControlView(host, c), list_(c) {
        auto* w = new OwnCurrentRow<QListWidget>;
        w->setUniformItemSizes(true);
        SetWidget(w);
        // Qt emits itemClicked for mouse clicks, not for the changes SyncOwn makes, so no
        // syncing() test is needed here. The row is checked inside the inner lambda, against the
        // control's list rather than the widget's.
        QObject::connect(w, &QListWidget::itemClicked, w, [this, w](QListWidgetItem* item) {
            const int row = w->row(item);
            FromWidget([this, row] {
                if (row < 0 || row >= list_.ListCount()) return;
                list_.Choose(row);
                // Several rows may be chosen: the control takes the widget's choice.
                if (list_.MultiSelect() != 0 && list_.Style() == 0)
                    if (auto* lw = static_cast<QListWidget*>(widget()))
                        for (int i = 0; i < list_.ListCount() && i < lw->count(); ++i)
                            if (list_.Selected(i) != lw->item(i)->isSelected()) list_.SetSelected(i, lw->item(i)->isSelected());
            });
        });
        // itemChanged fires for a change of text or flags as well as of the check mark, including
        // those SyncOwn makes. Without the syncing() test a sync would report its own writes as
        // the user's. Only style 1 draws check boxes, so other styles have nothing to report.
        QObject::connect(w, &QListWidget::itemChanged, w, [this, w](QListWidgetItem* item) {
            if (syncing() || list_.Style() != 1) return;
            const int row = w->row(item);
            const bool checked = item->checkState() == Qt::Checked;
            FromWidget([this, row, checked] {
                if (row >= 0 && row < list_.ListCount()) list_.SetSelected(row, checked);
            });
        });
    }
    bool Deferred() const override { return true; }

protected:
    // Items are reused: the list is trimmed or padded at its end to the control's count, then each
    // row is filled in. With 5 items and a count of 3, rows 4 and 3 are deleted and rows 0 to 2
    // updated in place.
    void SyncOwn() override {
        auto* w = static_cast<QListWidget*>(widget());
        const int n = list_.ListCount();
        const bool checks = list_.Style() == 1;
        // With check boxes the marks carry the choice, so the highlight stays single whatever
        // MultiSelect says.
        w->setSelectionMode(checks || list_.MultiSelect() == 0 ? QAbstractItemView::SingleSelection
                            : list_.MultiSelect() == 1    ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::ExtendedSelection);
        while (w->count() > n) delete w->takeItem(w->count() - 1);
        while (w->count() < n) w->addItem(QString());
        for (int i = 0; i < n; ++i) {
            QListWidgetItem* item = w->item(i);
            const QString text = Q(list_.List(i));
            // Writing only a changed text spares the item a needless change signal and repaint.
            if (item->text() != text) item->setText(text);
            const bool selected = list_.Selected(i);
            if (checks) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
            } else if (list_.MultiSelect() != 0) {
                // Single selection is not written here; it follows from the current row set below.
                item->setSelected(selected);
            }
        }
        const int index = list_.ListIndex();
        if (index >= 0 && index < n) {
            // NoUpdate moves the current row without touching the selection written in the loop
            // above. In single selection the plain call is wanted, as it selects the row too.
            if (checks || list_.MultiSelect() != 0) w->setCurrentRow(index, QItemSelectionModel::NoUpdate);
            else w->setCurrentRow(index);
        } else if (list_.MultiSelect() == 0 && !checks) {
            w->clearSelection();
            w->setCurrentRow(-1);
        } else if (w->currentRow() >= 0) {
            // No item is current: none shows the focus frame.
            w->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        }
    }
    // Item views paint their background with Base and their text with Text, so these two roles are
    // enough for the rows.
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

private:
    forms::ListBox& list_;
};

class ComboView : public ControlView {
public:
    ComboView(QtHost::Impl& host, forms::ComboBox& c) : ControlView(host, c), combo_(c) {
        auto* w = new QComboBox;
        // By default Qt adds typed text to an editable combo box's items when Enter is pressed,
        // which would put the widget's list out of step with the control's.
        w->setInsertPolicy(QComboBox::NoInsert);
        w->setMaxVisibleItems(12);
        SetWidget(w);
        // activated is emitted for a choice by the user, even of the item already current, and not
        // for setCurrentIndex, so SyncOwn does not set it off.
        QObject::connect(w, &QComboBox::activated, w, [this](int index) {
            FromWidget([this, index] {
                if (!combo_.Locked() && index >= 0 && index < combo_.ListCount()) combo_.Choose(index);
            });
        });
    }
    bool Deferred() const override { return true; }

    // Tells which keys are left to the widget. Keys that move the caret or edit text count only
    // when there is an edit field. Alt is tested as a bit, so Alt+Shift+Down still qualifies,
    // while the letters need Ctrl alone: Ctrl+Z is the widget's, Ctrl+Shift+Z is not.
    bool NativeKey(int keyCode, int shift) const override {
        const bool editable = combo_.Style() != forms::vbComboDropdownList;
        switch (keyCode) {
        case forms::vbKeyF4:
            return true;  // opens the list
        case forms::vbKeyDown: case forms::vbKeyUp:
            return (shift & forms::vbAltMask) != 0;
        case forms::vbKeyLeft: case forms::vbKeyRight: case forms::vbKeyHome: case forms::vbKeyEnd:
            return editable;
        case 'A': case 'C': case 'V': case 'X': case 'Z':
            return editable && shift == forms::vbCtrlMask;
        default:
            return false;
        }
    }

protected:
    // The order matters: replacing the items or the index also changes the text of the edit field,
    // so the control's text is written after both, and the selection after the text it refers to.
    void SyncOwn() override {
        auto* w = static_cast<QComboBox*>(widget());
        const bool editable = combo_.Style() != forms::vbComboDropdownList;
        if (w->isEditable() != editable) {
            w->setEditable(editable);
            // setEditable(true) creates a new line edit and setEditable(false) deletes it, so the
            // signals are connected each time the field appears. Connecting outside this branch
            // would add duplicates on every sync.
            if (QLineEdit* edit = w->lineEdit()) {
                QObject::connect(edit, &QLineEdit::textEdited, edit, [this](const QString& t) { Edited(t); });
                QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [this] { Selected(); });
                QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this] { Selected(); });
            }
        }
        const int n = combo_.ListCount();
        bool same = w->count() == n;
        // The comparison stops at the first difference. An unchanged list is left alone, since
        // clear() would also drop the current index and the edited text.
        for (int i = 0; same && i < n; ++i) same = w->itemText(i) == Q(combo_.List(i));
        if (!same) {
            w->clear();
            QStringList items;
            for (int i = 0; i < n; ++i) items << Q(combo_.List(i));
            w->addItems(items);
        }
        // An index of -1 leaves no item current. This is also needed after a rebuild, when Qt may
        // have made the first item current by itself.
        if (w->currentIndex() != combo_.ListIndex()) w->setCurrentIndex(combo_.ListIndex());
        if (QLineEdit* edit = w->lineEdit()) {
            const QString text = Q(combo_.Text());
            if (edit->text() != text) edit->setText(text);
            edit->setReadOnly(combo_.Locked());
            // Selected() is passing the widget's selection to the control right now. The control
            // may hold the new start with the old length, and applying that pair would move the
            // user's caret.
            if (keepSelection_) return;
            const int start = ToWidgetPos(text, combo_.SelStart(), false);
            const int end = ToWidgetPos(text, combo_.SelStart() + combo_.SelLength(), false);
            // Without a selection, start and end are both the caret. With 3 characters selected
            // from position 1 they are 1 and 4.
            const int curStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            const int curEnd = edit->hasSelectedText() ? curStart + static_cast<int>(edit->selectedText().size()) : curStart;
            // Setting an equal selection again is not harmless: setSelection puts the caret at the
            // end, so one made from right to left would have its caret moved.
            if (curStart == start && curEnd == end) return;
            if (end > start) edit->setSelection(start, end - start);
            else edit->setCursorPosition(start);
        }
    }
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

private:
    // Hands the caret or selection of the edit field to the control. Both ends are converted to
    // the control's positions before subtracting, so the length is in its units as well.
    void Selected() {
        auto* w = static_cast<QComboBox*>(widget());
        QLineEdit* edit = w ? w->lineEdit() : nullptr;
        if (syncing() || !edit) return;
        const QString text = Q(combo_.Text());
        const int a = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int b = edit->hasSelectedText() ? a + static_cast<int>(edit->selectedText().size()) : a;
        const int start = ToModelPos(text, a, false), length = ToModelPos(text, b, false) - start;
        if (start == combo_.SelStart() && length == combo_.SelLength()) return;
        // The two setters run one after the other, so a sync between them must leave the edit
        // field's selection alone.
        keepSelection_ = true;
        QtHost::Impl::Quiet([&] {
            combo_.SetSelStart(start);
            combo_.SetSelLength(length);
        });
        keepSelection_ = false;
    }

    // textEdited reports the user's typing and not setText, so the text SyncOwn writes does not
    // come back here.
    void Edited(const QString& text) {
        if (syncing()) return;
        FromWidget([this, text] { combo_.SetText(S(text)); });
    }

    forms::ComboBox& combo_;
    bool keepSelection_ = false;
};

// The grid's table, with the width its cells need per column.
class GridTable : public QTableView {
public:
    using QTableView::sizeHintForColumn;
};

class GridView : public ControlView {
public:
    GridView(QtHost::Impl& host, forms::FlexGrid& c) : ControlView(host, c), grid_(c) {
        auto* w = new GridTable;
        model_ = new GridModel(grid_, w);
        w->setModel(model_);
        w->horizontalHeader()->hide();
        w->verticalHeader()->hide();
        w->setEditTriggers(QAbstractItemView::NoEditTriggers);
        w->setSelectionMode(QAbstractItemView::SingleSelection);
        w->setWordWrap(false);
        SetWidget(w);
        // The selection model exists only once setModel has run, so this connection has to come
        // after it.
        QObject::connect(w->selectionModel(), &QItemSelectionModel::currentChanged, w,
                         [this](const QModelIndex& current, const QModelIndex&) {
                             const int row = current.row(), col = current.column();
                             // An invalid index, as when no cell is current, has row and column
                             // -1.
                             if (syncing() || row < 0 || col < 0) return;
                             FromWidget([this, row, col] {
                                 if (row < grid_.Rows()) grid_.SetRow(row);
                                 if (col < grid_.Cols()) grid_.SetCol(col);
                             });
                         });
        // Qt moves the current cell on the press and emits clicked on the release, so the handler
        // above has been called before this one.
        QObject::connect(w, &QTableView::clicked, w, [this](const QModelIndex&) { FromWidget([this] { grid_.Click(); }); });
    }
    // The table outlives the view until events run: its selection must not
    // call back into this view, nor its model read a grid that may be gone.
    ~GridView() override {
        auto* w = static_cast<QTableView*>(widget());
        if (!w) return;
        // Disconnecting comes before setModel, so that nothing the change of model does to the
        // selection reaches the handler holding this view.
        if (QItemSelectionModel* selection = w->selectionModel()) QObject::disconnect(selection, nullptr, nullptr, nullptr);
        w->setModel(nullptr);
    }
    bool Deferred() const override { return true; }
    // Relies on the key codes being consecutive, as the Windows ones are: Page Up is 33 and Down
    // is 40, with Page Down, End, Home, Left, Up and Right between them.
    bool NativeKey(int keyCode, int) const override {
        return keyCode >= forms::vbKeyPageUp && keyCode <= forms::vbKeyDown;
    }

protected:
    void SyncOwn() override {
        auto* w = static_cast<GridTable*>(widget());
        model_->Refresh();
        const int rows = grid_.Rows(), cols = grid_.Cols();
        // Columns too narrow for their cells are drawn wide enough where the
        // grid has the room; the widths the program set are unchanged.
        std::vector<int> widths;
        for (int c = 0; c < cols; ++c) widths.push_back(Px(grid_.ColWidth(c)));
        // Without rows there are no cells to fit, and the program's widths are used as they are.
        if (rows > 0) widths = FitColumns(widths, Needs(*w), Room(*w));
        for (int c = 0; c < cols; ++c)
            if (w->columnWidth(c) != widths[static_cast<size_t>(c)]) w->setColumnWidth(c, widths[static_cast<size_t>(c)]);
        // Rows of one height (the usual case) take it as the header's
        // default: sizing a hundred thousand sections one by one takes seconds.
        QHeaderView* header = w->verticalHeader();
        const int common = rows > 0 ? Px(grid_.RowHeight(0)) : 0;
        bool uniform = true;
        // Ends at the first row that differs: heights of 20, 20 and 30 make uniform false at row
        // 2.
        for (int r = 1; r < rows && uniform; ++r) uniform = Px(grid_.RowHeight(r)) == common;
        // After rows had their own heights, the loop must run once more even if all are equal
        // again. With a default of 20 and one row at 30, going back to 20 leaves the default
        // unchanged, so this branch would do nothing and the row would stay at 30.
        if (uniform && rows > 0 && !sizedOneByOne_) {
            // The minimum is lowered first so that it does not hold up rows smaller than it.
            if (header->minimumSectionSize() > common) header->setMinimumSectionSize(common);
            if (header->defaultSectionSize() != common) header->setDefaultSectionSize(common);
        } else {
            for (int r = 0; r < rows; ++r) {
                const int height = Px(grid_.RowHeight(r));
                if (w->rowHeight(r) != height) w->setRowHeight(r, height);
            }
            // Cleared once the loop has made the rows equal, so the next sync can use the header's
            // default again.
            sizedOneByOne_ = !uniform;
        }
        const QModelIndex current = w->currentIndex();
        if (grid_.Row() < rows && grid_.Col() < cols &&
            (current.row() != grid_.Row() || current.column() != grid_.Col()))
            w->setCurrentIndex(model_->index(grid_.Row(), grid_.Col()));
    }
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

public:
    // Compares the widths as drawn, after any fitting, with what the cells need. Columns are named
    // by the first row when it is fixed, otherwise by number from 1.
    std::vector<std::string> CutCells() const override {
        auto* w = static_cast<GridTable*>(widget());
        if (!w || grid_.Rows() == 0) return {};
        std::vector<int> widths;
        std::vector<QString> names;
        for (int c = 0; c < grid_.Cols(); ++c) {
            widths.push_back(w->columnWidth(c));
            names.push_back(grid_.FixedRows() > 0 ? Q(grid_.TextMatrix(0, c)) : QString::number(c + 1));
        }
        return CutColumns(widths, Needs(*w), names);
    }

private:
    std::vector<int> Needs(GridTable& w) const {
        std::vector<int> need;
        for (int c = 0; c < grid_.Cols(); ++c) need.push_back(w.sizeHintForColumn(c));
        return need;
    }
    // The grid's inside, less the vertical scroll bar when the rows need one.
    int Room(GridTable& w) const {
        int room = Px(grid_.Width()) - 2 * w.frameWidth();
        int tall = 0;
        // Stops adding once the height is passed, so a very long grid is not summed in full. With
        // a height of 200 and rows of 20, the sum ends at 220 after 11 rows, already enough to
        // know that a scroll bar is needed.
        for (int r = 0; r < grid_.Rows() && tall <= Px(grid_.Height()); ++r) tall += Px(grid_.RowHeight(r));
        if (tall > Px(grid_.Height()) - 2 * w.frameWidth()) room -= w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return room;
    }

    forms::FlexGrid& grid_;
    GridModel* model_ = nullptr;   // owned by the widget
    bool sizedOneByOne_ = false;   // rows were given their own heights
};

}  // namespace

// Returns null for a control of any other type, so the caller has to test the result.
std::unique_ptr<ControlView> MakeListView(QtHost::Impl& host, forms::Control& c) {
    if (auto* x = dynamic_cast<forms::ListBox*>(&c)) return std::make_unique<ListBoxView>(host, *x);
    if (auto* x = dynamic_cast<forms::ComboBox*>(&c)) return std::make_unique<ComboView>(host, *x);
    if (auto* x = dynamic_cast<forms::FlexGrid*>(&c)) return std::make_unique<GridView>(host, *x);
    return nullptr;
}

}  // namespace qthost::detail
