/*
 * Keeps a grid of text cells, with column widths, column alignments and row heights in vectors
 * beside them, plus a current cell. Indexes are checked against rows_ and cols_, so the vectors
 * must stay in step with those two: Reshape resizes them together for the constructor, SetRows and
 * SetCols, while AddItem and RemoveItem shift cells_ and rowHeight_ as a pair. Setters check their
 * arguments first and call Changed() last, so a refused value leaves the grid as it was. GetProp
 * and SetProp reach the same state by name.
 */
#include "forms/ListControls.h"
#include "forms/detail/Util.h"
#include "runtime/Strings.h"

namespace forms {

namespace {
constexpr int kDefaultColWidth = 960;
constexpr int kDefaultRowHeight = 240;
// Pairs the error code for a bad property index with the description text of a subscript error.
[[noreturn]] void BadCell() { vb::Raise(err::InvalidPropertyArrayIndex, vb::DescriptionOf(vb::err::SubscriptOutOfRange)); }
}  // namespace

FlexGrid::FlexGrid(Form& form, std::string name, int index)
    : Control(form, std::move(name), index, "MSFlexGrid", kVisual | kFont | kTabbable) {
    SetWidth(4000);
    SetHeight(2000);
    // The vectors start empty although rows_ and cols_ already say 2 by 2, so they must be filled
    // before a cell is used.
    Reshape(rows_, cols_);
}

// Surviving cells, widths and heights keep their values. What is cut off is lost: growing again
// brings back empty text and default sizes.
void FlexGrid::Reshape(int rows, int cols) {
    cells_.resize(rows);
    for (auto& r : cells_) r.resize(cols);
    colWidth_.resize(cols, kDefaultColWidth);
    colAlign_.resize(cols, 0);
    rowHeight_.resize(rows, kDefaultRowHeight);
    rows_ = rows;
    cols_ = cols;
    // Upper bound first, then zero: with 0 rows, row_ becomes -1 and then 0, so it does not stay
    // negative.
    if (row_ >= rows_) row_ = rows_ - 1;
    if (col_ >= cols_) col_ = cols_ - 1;
    if (row_ < 0) row_ = 0;
    if (col_ < 0) col_ = 0;
    Changed();
}

void FlexGrid::SetRows(int v) {
    // As fixedRows_ is never negative, this also keeps a negative size from reaching resize().
    if (v < fixedRows_) vb::Raise(err::InvalidPropertyValue);
    Reshape(v, cols_);
}

void FlexGrid::SetCols(int v) {
    if (v < fixedCols_) vb::Raise(err::InvalidPropertyValue);
    Reshape(rows_, v);
}

void FlexGrid::SetFixedRows(int v) {
    if (v < 0 || v > rows_) vb::Raise(err::InvalidPropertyValue);
    fixedRows_ = v;
    Changed();
}

void FlexGrid::SetFixedCols(int v) {
    if (v < 0 || v > cols_) vb::Raise(err::InvalidPropertyValue);
    fixedCols_ = v;
    Changed();
}

void FlexGrid::CheckCell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) BadCell();
}

std::string FlexGrid::TextMatrix(int row, int col) const {
    CheckCell(row, col);
    return cells_[row][col];
}

void FlexGrid::SetTextMatrix(int row, int col, std::string v) {
    CheckCell(row, col);
    cells_[row][col] = std::move(v);
    Changed();
}

std::string FlexGrid::TextArray(int index) const {
    // cols_ is tested before it is used as a divisor. With 3 columns, index 7 is row 2, column 1;
    // an index past the last cell is refused by CheckCell.
    if (index < 0 || cols_ == 0) BadCell();
    return TextMatrix(index / cols_, index % cols_);
}

void FlexGrid::SetTextArray(int index, std::string v) {
    if (index < 0 || cols_ == 0) BadCell();
    SetTextMatrix(index / cols_, index % cols_, std::move(v));
}

void FlexGrid::SetRow(int v) {
    if (v < 0 || v >= rows_) vb::Raise(err::InvalidRow);
    row_ = v;
    Changed();
}

void FlexGrid::SetCol(int v) {
    if (v < 0 || v >= cols_) vb::Raise(err::InvalidCol);
    col_ = v;
    Changed();
}

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) BadCell();
    return colWidth_[col];
}

void FlexGrid::SetColWidth(int col, int width) {
    if (col < 0 || col >= cols_) BadCell();
    colWidth_[col] = width;
    Changed();
}

int FlexGrid::RowHeight(int row) const {
    if (row < 0 || row >= rows_) BadCell();
    return rowHeight_[row];
}

void FlexGrid::SetRowHeight(int row, int height) {
    if (row < 0 || row >= rows_) BadCell();
    rowHeight_[row] = height;
    Changed();
}

int FlexGrid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) BadCell();
    return colAlign_[col];
}

void FlexGrid::SetColAlignment(int col, int alignment) {
    if (col < 0 || col >= cols_) BadCell();
    colAlign_[col] = alignment;
    Changed();
}

void FlexGrid::AddItem(const std::string& tabbedText, int index) {
    if (index == -1) index = rows_;
    // An index equal to rows_ appends; a row cannot go in among the fixed ones.
    if (index < fixedRows_ || index > rows_) vb::Raise(vb::err::SubscriptOutOfRange);
    std::vector<std::string> row(cols_);
    auto parts = vb::Split(tabbedText, "\t");
    // Surplus texts are dropped and missing ones leave empty cells: with 3 columns, two texts fill
    // columns 0 and 1.
    for (size_t c = 0; c < parts.size() && c < row.size(); ++c) row[c] = parts[c];
    cells_.insert(cells_.begin() + index, std::move(row));
    rowHeight_.insert(rowHeight_.begin() + index, kDefaultRowHeight);
    ++rows_;
    Changed();
}

void FlexGrid::RemoveItem(int index) {
    if (index < fixedRows_ || index >= rows_) vb::Raise(vb::err::SubscriptOutOfRange);
    // One row beyond the fixed ones must remain, which also keeps row_ from dropping below 0
    // further down. With 2 rows, 1 of them fixed, index 1 is in range but refused here.
    if (rows_ == fixedRows_ + 1) vb::Raise(30015);
    cells_.erase(cells_.begin() + index);
    rowHeight_.erase(rowHeight_.begin() + index);
    --rows_;
    if (row_ >= rows_) row_ = rows_ - 1;
    Changed();
}

void FlexGrid::Clear() {
    // Fixed rows and columns lose their text too.
    for (auto& r : cells_)
        for (auto& c : r) c.clear();
    Changed();
}

bool FlexGrid::GetProp(const std::string& k, vb::Variant& out) const {
    if (k == "rows") { out = static_cast<int32_t>(rows_); return true; }
    if (k == "cols") { out = static_cast<int32_t>(cols_); return true; }
    if (k == "fixedrows") { out = static_cast<int32_t>(fixedRows_); return true; }
    if (k == "fixedcols") { out = static_cast<int32_t>(fixedCols_); return true; }
    if (k == "row") { out = static_cast<int32_t>(row_); return true; }
    if (k == "col") { out = static_cast<int32_t>(col_); return true; }
    if (k == "text") { out = Text(); return true; }
    return Control::GetProp(k, out);
}

bool FlexGrid::SetProp(const std::string& k, const vb::Variant& v) {
    // Goes through the setters, so their range checks also hold for writes by name.
    if (k == "rows") SetRows(detail::ToInt(v));
    else if (k == "cols") SetCols(detail::ToInt(v));
    else if (k == "fixedrows") SetFixedRows(detail::ToInt(v));
    else if (k == "fixedcols") SetFixedCols(detail::ToInt(v));
    else if (k == "row") SetRow(detail::ToInt(v));
    else if (k == "col") SetCol(detail::ToInt(v));
    else if (k == "text") SetText(v.toString());
    else return Control::SetProp(k, v);
    return true;
}

}  // namespace forms
