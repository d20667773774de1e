#pragma once
// The flexible grid's cells as a table model: the view asks for the cells it
// draws, so a grid of a hundred thousand rows opens as fast as a small one.

#include <QAbstractTableModel>

#include "forms/FlexGrid.h"

namespace qthost::detail {

class GridModel : public QAbstractTableModel {
public:
    GridModel(forms::FlexGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Takes the grid's shape and cells as they are now.
    void Refresh();

private:
    bool Fixed(int row, int col) const { return row < grid_.FixedRows() || col < grid_.FixedCols(); }

    forms::FlexGrid& grid_;
    int rows_ = 0, cols_ = 0;
};

// A cell alignment of the grid (0..8, left-top to right-bottom; else general).
Qt::Alignment GridAlignment(int alignment);

}  // namespace qthost::detail
