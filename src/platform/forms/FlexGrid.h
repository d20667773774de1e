#pragma once

#include <string>
#include <vector>

#include "forms/Control.h"

namespace forms {

// The flexible grid. Rows and columns are 0-based and include the fixed ones.
class FlexGrid : public Control {
public:
    FlexGrid(Form& form, std::string name, int index = -1);
    bool CanFocus() const override { return true; }
    int Rows() const { return rows_; }
    void SetRows(int v);
    int Cols() const { return cols_; }
    void SetCols(int v);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int v);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int v);
    // 381 for a cell outside the grid.
    std::string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::string v);
    // Cell `index` counted row by row (index / Cols, index % Cols).
    std::string TextArray(int index) const;
    void SetTextArray(int index, std::string v);
    // Current cell (30009 / 30010 when out of range) and its text.
    int Row() const { return row_; }
    void SetRow(int v);
    int Col() const { return col_; }
    void SetCol(int v);
    std::string Text() const { return TextMatrix(row_, col_); }
    void SetText(std::string v) { SetTextMatrix(row_, col_, std::move(v)); }
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // A row from tab-separated cell texts, at `index` (-1 the end).
    void AddItem(const std::string& tabbedText, int index = -1);
    void RemoveItem(int index);
    // Empties every cell; the shape stays.
    void Clear();

protected:
    bool GetProp(const std::string& key, vb::Variant& out) const override;
    bool SetProp(const std::string& key, const vb::Variant& value) override;

private:
    void Reshape(int rows, int cols);
    void CheckCell(int row, int col) const;
    int rows_ = 2, cols_ = 2, fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1;
    std::vector<std::vector<std::string>> cells_;
    std::vector<int> colWidth_, colAlign_, rowHeight_;
};

}  // namespace forms
