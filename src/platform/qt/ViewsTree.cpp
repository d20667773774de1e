// Views of the list view (report view with columns) and the tree view, both
// drawn with a QTreeWidget.

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include "forms/Controls.h"
#include "forms/ListControls.h"
#include "qt/detail/Convert.h"
#include "qt/detail/Views.h"

namespace qthost::detail {

namespace {

// Draws a list view and a tree view with Qt's tree widget and reports the user's clicks, checks,
// paging and column sizing to the controls. SyncOwn rewrites the widget from the control, reusing
// its items, and handlers for signals a sync can raise return early while syncing() is true. List
// rows are matched by position, 0-based in the widget and 1-based in the control. Tree items
// instead carry the address of their node, which NodeOf looks up in the control before anyone uses
// it. MakeTreeView chooses between the two views.
Qt::Alignment ColumnAlignment(int a) {
    if (a == 1) return Qt::AlignRight | Qt::AlignVCenter;
    if (a == 2) return Qt::AlignHCenter | Qt::AlignVCenter;
    // Zero and every value other than 1 and 2 end up left-aligned.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// Gives an empty icon when there is no image list, the key is empty or the list lacks the key. The
// icon is filled through a reference and returned straight after, so this relies on Quiet running
// the lambda at once.
QIcon IconOf(const forms::ImageList* images, const std::string& key) {
    if (!images || key.empty()) return {};
    QIcon icon;
    QtHost::Impl::Quiet([&] {
        if (images->Exists(key)) icon = QIcon(ToPixmap(images->Item(key).Picture));
    });
    return icon;
}

// The list view's widget, with the width its cells need per column. Page
// Up and Page Down are its own, a page being the rows it draws; the row they
// reach is handed on (1-based).
class ListTree : public OwnCurrentRow<QTreeWidget> {
public:
    using QTreeWidget::sizeHintForColumn;
    std::function<void(int row)> OnPaged;

protected:
    // Lets the widget page first, then compares the current item before and after. Paging at the
    // last row leaves it unchanged and reports nothing. A move to index 19 is reported as row 20.
    void keyPressEvent(QKeyEvent* e) override {
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(e);
        QTreeWidgetItem* now = currentItem();
        const bool page = e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown;
        if (page && now && now != before && OnPaged) OnPaged(indexOfTopLevelItem(now) + 1);
    }
};

class ListViewView : public ControlView {
public:
    ListViewView(QtHost::Impl& host, forms::ListView& c) : ControlView(host, c), list_(c) {
        auto* w = new ListTree;
        w->setRootIsDecorated(false);
        w->setUniformRowHeights(true);
        w->setSortingEnabled(false);  // the control keeps its rows in order
        w->header()->setSectionsMovable(false);
        // Stretching would give the last column all the remaining width instead of the one SyncOwn
        // sets.
        w->header()->setStretchLastSection(false);
        SetWidget(w);
        QObject::connect(w, &QTreeWidget::itemClicked, w, [this, w](QTreeWidgetItem* item, int) {
            const int row = w->indexOfTopLevelItem(item) + 1;
            FromWidget([this, row] {
                // An item the widget no longer holds has index -1 and so arrives as row 0, which
                // the lower bound rejects.
                if (row >= 1 && row <= list_.ListItems().Count()) list_.ClickItem(list_.ListItems().Item(row));
            });
        });
        QObject::connect(w, &QTreeWidget::itemChanged, w, [this, w](QTreeWidgetItem* item, int column) {
            // The check box sits in column 0. SyncOwn changes texts, colours and marks, each of
            // which raises this signal, hence the syncing() test.
            if (syncing() || column != 0 || !list_.Checkboxes()) return;
            const int row = w->indexOfTopLevelItem(item) + 1;
            const bool checked = item->checkState(0) == Qt::Checked;
            FromWidget([this, row, checked] {
                if (row < 1 || row > list_.ListItems().Count()) return;
                forms::ListItem& li = list_.ListItems().Item(row);
                // The signal also comes for changes other than the mark, so only a real difference
                // is passed on.
                if (li.Checked() != checked) list_.CheckItem(li, checked);
            });
        });
        QObject::connect(w->header(), &QHeaderView::sectionClicked, w, [this](int section) {
            FromWidget([this, section] {
                // Sections count from 0 and ColumnHeaders from 1. A report without headers still
                // shows one section, which the bound rules out.
                if (list_.View() == forms::lvwReport && section < list_.ColumnHeaders().Count())
                    list_.ClickColumn(list_.ColumnHeaders().Item(section + 1));
            });
        });
        w->OnPaged = [this](int row) {
            FromWidget([this, row] {
                if (row >= 1 && row <= list_.ListItems().Count()) list_.MoveToItem(list_.ListItems().Item(row));
            });
        };
        // The operator's column widths are the control's (windows save them).
        QObject::connect(w->header(), &QHeaderView::sectionResized, w, [this](int section, int, int size) {
            // SyncOwn may draw a column wider than the program asked. Without this test a column
            // set to 40 pixels and fitted to 70 would have 70 written back as its width.
            if (syncing()) return;
            QtHost::Impl::Quiet([&] {
                if (list_.View() == forms::lvwReport && section < list_.ColumnHeaders().Count())
                    list_.ColumnHeaders().Item(section + 1).SetWidth(Twips(size));
            });
        });
    }
    bool Deferred() const override { return true; }
    // The arrows, Home and End are the control's (ListView::DefaultKeyDown);
    // the widget pages, as it knows the rows it draws.
    bool NativeKey(int keyCode, int) const override {
        return keyCode == forms::vbKeyPageUp || keyCode == forms::vbKeyPageDown;
    }

protected:
    // Works in a fixed order: columns and header, then the rows, then the column widths, which are
    // measured from the filled cells, and the current row last.
    void SyncOwn() override {
        auto* w = static_cast<QTreeWidget*>(widget());
        const bool report = list_.View() == forms::lvwReport;
        // At least one column is kept, so the items' own text shows even in a report without
        // headers.
        const int columns = report ? std::max(1, list_.ColumnHeaders().Count()) : 1;
        w->setColumnCount(columns);
        w->setHeaderHidden(!report);
        w->setSelectionMode(list_.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
        w->setAllColumnsShowFocus(list_.FullRowSelect());
        w->setSelectionBehavior(list_.FullRowSelect() ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        std::vector<int> widths;
        if (report) {
            QStringList labels;
            for (forms::ColumnHeader& h : list_.ColumnHeaders()) {
                labels << Q(h.Text());
                // A shown column is at least as wide as its caption.
                int width = Px(h.Width());
                // A width of 0 is left at 0, so a column the program has closed is not opened by
                // its caption. Otherwise a width of 40 with a caption 52 pixels wide becomes 62,
                // the 10 being room around the text.
                if (width > 0)
                    width = std::max(width, w->header()->fontMetrics().horizontalAdvance(Q(h.Text())) + 10);
                widths.push_back(width);
            }
            // Without a label of its own, Qt would show the column number as the caption.
            if (labels.isEmpty()) labels << QString();
            QTreeWidgetItem* header = w->headerItem();
            for (int i = 0; i < labels.size(); ++i) {
                header->setText(i, labels[i]);
                if (i < list_.ColumnHeaders().Count())
                    header->setTextAlignment(i, ColumnAlignment(list_.ColumnHeaders().Item(i + 1).Alignment()));
            }
            // The arrow is for display only, as the widget's own sorting is off.
            w->header()->setSortIndicatorShown(list_.Sorted());
            if (list_.Sorted())
                w->header()->setSortIndicator(list_.SortKey(), list_.SortOrder() == forms::lvwDescending
                                                                   ? Qt::DescendingOrder
                                                                   : Qt::AscendingOrder);
        }

        const int n = list_.ListItems().Count();
        while (w->topLevelItemCount() > n) delete w->takeTopLevelItem(w->topLevelItemCount() - 1);
        while (w->topLevelItemCount() < n) w->addTopLevelItem(new QTreeWidgetItem);
        const QFont base = w->font();
        QFont bold = base;
        bold.setBold(true);
        int row = 0;
        QTreeWidgetItem* current = nullptr;
        for (forms::ListItem& li : list_.ListItems()) {
            // The item count was made equal to the control's above, so there is an item for each
            // row.
            QTreeWidgetItem* item = w->topLevelItem(row++);
            for (int c = 0; c < columns; ++c) {
                // Column 0 shows the item's own text, and column c from 1 on shows its sub-item c.
                const QString text = Q(c == 0 ? li.Text() : li.SubItems(c));
                if (item->text(c) != text) item->setText(c, text);
                item->setForeground(c, ToQColor(c == 0 ? li.ForeColor() : li.SubItemForeColor(c)));
                item->setFont(c, (c == 0 ? li.Bold() : li.SubItemBold(c)) ? bold : base);
                if (report && c < list_.ColumnHeaders().Count())
                    item->setTextAlignment(c, ColumnAlignment(list_.ColumnHeaders().Item(c + 1).Alignment()));
            }
            if (list_.Checkboxes()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(0, li.Checked() ? Qt::Checked : Qt::Unchecked);
            } else if (item->data(0, Qt::CheckStateRole).isValid()) {
                // Qt draws a check box wherever this role holds a value, so the value itself has
                // to be removed when check boxes are turned off.
                item->setData(0, Qt::CheckStateRole, QVariant());
            }
            item->setIcon(0, IconOf(list_.SmallIcons(), li.SmallIcon()));
            item->setSelected(li.Selected());
            if (&li == list_.SelectedItem()) current = item;
        }
        // Runs after the rows are filled, because the fitting asks the widget how wide their cells
        // are.
        if (report) SizeColumns(*w, widths);
        if (current && w->currentItem() != current) {
            // NoUpdate keeps the selection written row by row above. Scrolling happens only when
            // the current row changes, so an ordinary sync does not undo the user's scrolling.
            w->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
            w->scrollToItem(current);
        } else if (!current && w->currentItem()) {
            // No row is current: none shows the focus frame.
            w->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        }
    }
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

public:
    // Applies to a report with rows only; otherwise the result is empty. The widths are those on
    // screen, with a hidden column counted as 0.
    std::vector<std::string> CutCells() const override {
        auto* w = static_cast<ListTree*>(widget());
        if (!w || list_.View() != forms::lvwReport || w->topLevelItemCount() == 0) return {};
        std::vector<int> widths;
        std::vector<QString> names;
        for (int c = 0; c < w->columnCount(); ++c) {
            widths.push_back(w->isColumnHidden(c) ? 0 : w->columnWidth(c));
            names.push_back(w->headerItem()->text(c));
        }
        return CutColumns(widths, Needs(*w), names);
    }

private:
    // What each column needs to show its cells (picture, text and margins)
    // and its caption whole.
    std::vector<int> Needs(ListTree& w) const {
        std::vector<int> need;
        // The caption gets the same 10 pixels of room as in SyncOwn, so both agree on when it
        // fits.
        const QFontMetrics header = w.header()->fontMetrics();
        for (int c = 0; c < w.columnCount(); ++c)
            need.push_back(std::max(w.sizeHintForColumn(c), header.horizontalAdvance(w.headerItem()->text(c)) + 10));
        return need;
    }
    // The width the columns may take: the list's inside, less the vertical
    // scroll bar when the rows need one.
    int Room(ListTree& w) const {
        int room = Px(list_.Width()) - 2 * w.frameWidth();
        // The header takes its height from the space left for rows. All rows have one height, so
        // the first row's hint times the count gives the total: 30 rows of 18 make 540, and a list
        // with 300 to spare loses the scroll bar's width. There must be at least one row, which
        // SizeColumns checks.
        const int tall = Px(list_.Height()) - 2 * w.frameWidth() - w.header()->sizeHint().height();
        if (w.topLevelItemCount() * w.sizeHintForRow(0) > tall)
            room -= w.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        return room;
    }
    // Columns too narrow for their cells are drawn wide enough where the
    // list has the room (FitColumns); the widths the program set are unchanged.
    void SizeColumns(QTreeWidget& tree, const std::vector<int>& widths) const {
        // The cast holds because the constructor installs a ListTree. The type is needed for
        // sizeHintForColumn, which is protected in Qt's class.
        auto& w = static_cast<ListTree&>(tree);
        if (w.topLevelItemCount() == 0) return SetWidths(w, widths);
        SetWidths(w, FitColumns(widths, Needs(w), Room(w)));
    }
    static void SetWidths(QTreeWidget& w, const std::vector<int>& widths) {
        for (size_t c = 0; c < widths.size(); ++c)
            if (w.columnWidth(static_cast<int>(c)) != widths[c]) w.setColumnWidth(static_cast<int>(c), widths[c]);
    }

    forms::ListView& list_;
};

class TreeViewView : public ControlView {
public:
    TreeViewView(QtHost::Impl& host, forms::TreeView& c) : ControlView(host, c), tree_(c) {
        auto* w = new OwnCurrentRow<QTreeWidget>;
        w->setHeaderHidden(true);
        w->setColumnCount(1);
        w->setRootIsDecorated(true);
        SetWidget(w);
        QObject::connect(w, &QTreeWidget::currentItemChanged, w, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
            // SyncOwn sets the current item too, and that must not count as a click by the user.
            if (syncing() || !item) return;
            forms::Node* node = NodeOf(item);
            FromWidget([this, node] {
                // Skips a node the control has already selected, so no second click is raised for
                // it.
                if (node && tree_.SelectedItem() != node) tree_.ClickNode(*node);
            });
        });
        // A click on the node already selected raises NodeClick again.
        QObject::connect(w, &QTreeWidget::itemClicked, w, [this](QTreeWidgetItem* item, int) {
            // A press on another node changes the current item, which the handler above reports.
            // Only when the item was already current at the press does the click have to be
            // reported here, so one click gives one NodeClick.
            if (item != currentAtPress_) return;
            forms::Node* node = NodeOf(item);
            FromWidget([this, node] {
                if (node) tree_.ClickNode(*node);
            });
        });
        QObject::connect(w, &QTreeWidget::itemChanged, w, [this](QTreeWidgetItem* item, int) {
            if (syncing() || !tree_.Checkboxes()) return;
            forms::Node* node = NodeOf(item);
            const bool checked = item->checkState(0) == Qt::Checked;
            FromWidget([this, node, checked] {
                // Text, icon and node address changes raise this signal as well, so the mark is
                // compared before it is passed on.
                if (node && node->Checked() != checked) tree_.CheckNode(*node, checked);
            });
        });
        // Shared by the expanded and collapsed signals. The syncing() test keeps the branches
        // SyncOwn opens or closes from being reported as the user's doing.
        auto expand = [this](QTreeWidgetItem* item, bool expanded) {
            if (syncing()) return;
            forms::Node* node = NodeOf(item);
            FromWidget([this, node, expanded] {
                if (node) tree_.ExpandNode(*node, expanded);
            });
        };
        QObject::connect(w, &QTreeWidget::itemExpanded, w, [expand](QTreeWidgetItem* i) { expand(i, true); });
        QObject::connect(w, &QTreeWidget::itemCollapsed, w, [expand](QTreeWidgetItem* i) { expand(i, false); });
    }
    bool Deferred() const override { return true; }
    // The arrows, Home and End are the control's (TreeView::DefaultKeyDown):
    // the widget would expand or move on its own as well.
    bool NativeKey(int keyCode, int) const override {
        return keyCode == forms::vbKeyPageUp || keyCode == forms::vbKeyPageDown;
    }
    // Must run before the widget handles the press. Afterwards the current item would already be
    // the pressed one, and a click on a new node would be reported twice.
    void MousePressed() override {
        auto* w = static_cast<QTreeWidget*>(widget());
        currentAtPress_ = w ? w->currentItem() : nullptr;
    }

protected:
    // The items are updated where they stand and only surplus ones are
    // deleted: a sync may run inside the widget's own handling of a click or
    // key, which must not be left holding an item that is gone.
    void SyncOwn() override {
        auto* w = static_cast<QTreeWidget*>(widget());
        w->setIndentation(std::max(8, Px(tree_.Indentation())));
        QTreeWidgetItem* current = nullptr;
        // Roots in their sibling order (nodes may be placed before others).
        std::vector<forms::Node*> roots;
        // The first root is the one with neither parent nor previous sibling; the rest follow
        // through Next(). The order of Nodes() is not used, because a node added later may stand
        // before an earlier one.
        forms::Node* first = nullptr;
        for (forms::Node& n : tree_.Nodes())
            if (!n.Parent() && !n.Previous()) first = &n;
        for (forms::Node* r = first; r; r = r->Next()) roots.push_back(r);
        std::vector<std::pair<QTreeWidgetItem*, bool>> expansions;
        bool removed = false;
        // Fills one level and calls itself for each node's children; a null parent means the top
        // level. It is a std::function so that the lambda can refer to itself.
        std::function<void(QTreeWidgetItem*, const std::vector<forms::Node*>&)> fill =
            [&](QTreeWidgetItem* parent, const std::vector<forms::Node*>& nodes) {
                // Counted before items are added. Indexes below it are existing items, and those
                // from it on are new ones, which their constructor appends at the right place.
                const int have = parent ? parent->childCount() : w->topLevelItemCount();
                const int want = static_cast<int>(nodes.size());
                for (int i = 0; i < want; ++i) {
                    forms::Node* n = nodes[static_cast<size_t>(i)];
                    QTreeWidgetItem* item = i < have ? (parent ? parent->child(i) : w->topLevelItem(i))
                                                     : parent ? new QTreeWidgetItem(parent)
                                                              : new QTreeWidgetItem(w);
                    const QString text = Q(n->Text());
                    if (item->text(0) != text) item->setText(0, text);
                    // The address is kept as a number for NodeOf to look up. A reused item may now
                    // stand for another node, so it is updated whenever it differs.
                    const auto ref = QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(n));
                    if (item->data(0, Qt::UserRole) != ref) item->setData(0, Qt::UserRole, ref);
                    const QString image = Q(n->Image());
                    // The key of the last picture is kept on the item, so the icon is built again
                    // only when the key changes. A new item has nothing to compare with and is
                    // always set.
                    if (i >= have || item->data(0, kImageRole).toString() != image) {
                        item->setData(0, kImageRole, image);
                        item->setIcon(0, IconOf(tree_.ImageListControl(), n->Image()));
                    }
                    if (tree_.Checkboxes()) {
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        const Qt::CheckState state = n->Checked() ? Qt::Checked : Qt::Unchecked;
                        // An item without a check state reads as unchecked. Without the isValid()
                        // test an unchecked node would look up to date and never get its box.
                        if (!item->data(0, Qt::CheckStateRole).isValid() || item->checkState(0) != state)
                            item->setCheckState(0, state);
                    } else if (item->data(0, Qt::CheckStateRole).isValid()) {
                        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
                        item->setData(0, Qt::CheckStateRole, QVariant());
                    }
                    if (n == tree_.SelectedItem()) current = item;
                    fill(item, n->Children());
                    // Only noted here and applied after the whole tree is built, since a new item
                    // cannot show as open before it has children.
                    expansions.emplace_back(item, n->Expanded());
                }
                // Goes from the end so the remaining indexes stay valid: with 5 items and 3
                // wanted, items 4 and 3 are deleted.
                for (int i = have; i-- > want;) {
                    delete (parent ? parent->takeChild(i) : w->takeTopLevelItem(i));
                    removed = true;
                }
            };
        fill(nullptr, roots);
        // The remembered item may be among the deleted ones, and a new item could later get the
        // same address and be taken for it.
        if (removed) currentAtPress_ = nullptr;
        // Opened and closed once every item is in place.
        for (auto& [item, expanded] : expansions)
            if (item->isExpanded() != expanded) item->setExpanded(expanded);
        if (current) {
            if (w->currentItem() != current) w->setCurrentItem(current);
            // Scrolling to a node in a closed branch would open the branch.
            bool shown = true;
            // Every ancestor must be open; the walk ends at the first closed one. The item is
            // still made current in a closed branch, but the view is not scrolled to it.
            for (forms::Node* p = tree_.SelectedItem()->Parent(); p && shown; p = p->Parent()) shown = p->Expanded();
            if (shown) w->scrollToItem(current);
        } else if (w->currentItem()) {
            // No node is selected: none shows the focus frame.
            w->setCurrentItem(nullptr);
        }
    }
    void ApplyColors(QPalette& pal, const QColor& back, const QColor& fore) const override {
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Text, fore);
    }

private:
    // The node an item draws, if the tree still holds it.
    forms::Node* NodeOf(QTreeWidgetItem* item) const {
        if (!item) return nullptr;
        // The stored address is only compared with the nodes the tree holds now and is not
        // followed, so an item left from a removed node gives null. The search takes time in
        // proportion to the number of nodes.
        auto* n = reinterpret_cast<forms::Node*>(item->data(0, Qt::UserRole).value<quintptr>());
        for (forms::Node& candidate : tree_.Nodes())
            if (&candidate == n) return n;
        return nullptr;
    }

    // Where an item keeps the key of its node's picture.
    static constexpr int kImageRole = Qt::UserRole + 1;
    forms::TreeView& tree_;
    // Used for comparison only, never followed. It is null when nothing was current at the press
    // or when a sync has deleted items.
    QTreeWidgetItem* currentAtPress_ = nullptr;
};

}  // namespace

// Returns null for a control that is neither a list view nor a tree view, which the caller has to
// handle.
std::unique_ptr<ControlView> MakeTreeView(QtHost::Impl& host, forms::Control& c) {
    if (auto* x = dynamic_cast<forms::ListView*>(&c)) return std::make_unique<ListViewView>(host, *x);
    if (auto* x = dynamic_cast<forms::TreeView*>(&c)) return std::make_unique<TreeViewView>(host, *x);
    return nullptr;
}

}  // namespace qthost::detail
