/*
 * Presents a grid control to Qt's item views, reading texts and alignments from the grid on demand
 * instead of copying them. Only the row and column counts last announced are kept, so Refresh must
 * follow changes to the grid.
 */
#include "qt/detail/GridModel.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>

#include "qt/detail/Convert.h"

namespace qthost::detail {

Qt::Alignment GridAlignment(int a) {
    if (a < 0 || a > 8) return Qt::AlignLeft | Qt::AlignVCenter;  // general
    const Qt::Alignment h[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    const Qt::Alignment v[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // The quotient picks the horizontal part, the remainder the vertical: 7 gives 7 / 3 = 2,
    // right, and 7 % 3 = 1, centred.
    return h[a / 3] | v[a % 3];
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int row = index.row(), col = index.column();
    // The grid may have shrunk since the last Refresh, so indexes are checked against its present
    // size.
    if (!index.isValid() || row >= grid_.Rows() || col >= grid_.Cols()) return {};
    switch (role) {
    case Qt::DisplayRole: return Q(grid_.TextMatrix(row, col));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Fixed(row, col) ? Qt::Alignment(Qt::AlignCenter) : GridAlignment(grid_.ColAlignment(col)));
    case Qt::BackgroundRole:
        if (Fixed(row, col)) return QApplication::palette().brush(QPalette::Button);
        return {};
    default: return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (Fixed(index.row(), index.column())) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::Refresh() {
    // A reset makes views drop their selection and indexes, so it is kept for changed dimensions.
    if (rows_ != grid_.Rows() || cols_ != grid_.Cols()) {
        beginResetModel();
        rows_ = grid_.Rows();
        cols_ = grid_.Cols();
        endResetModel();
        return;
    }
    if (rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

}  // namespace qthost::detail
