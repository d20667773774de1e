/*
 * Runs a statement and shows its rows in a grid inside a modal window. The whole result is first
 * copied into memory as text and the connection closed, so nothing stays open on the database
 * while the operator reads. The grid is then filled and the window sized to its contents before it
 * is shown. DecimalesImporte is read when loading starts, so a caller must set it beforehand.
 */
#include "suite/ClsVisorConsultas.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "forms/Host.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"

namespace suite {
namespace {

// The margin and button height serve both Form_Resize and the window size worked out in Carga, so
// a change here affects both.
constexpr int kMargin = 120;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;
constexpr int kMaxColumnWidth = 4800;
constexpr int kCellPadding = 240;
// The flexible grid's cell alignments.
constexpr int kAlignLeftCenter = 1;
constexpr int kAlignRightCenter = 7;

bool isNumericType(long type) {
    switch (type) {
        case ado::adSmallInt: case ado::adInteger: case ado::adSingle: case ado::adDouble:
        case ado::adCurrency: case ado::adDecimal: case ado::adTinyInt: case ado::adUnsignedTinyInt:
        case ado::adBigInt: case ado::adNumeric:
            return true;
        default:
            return false;
    }
}

// A narrower group than isNumericType: integers and floating-point columns are aligned right as
// well, but keep their own decimals.
bool isAmountType(long type) {
    return type == ado::adCurrency || type == ado::adDecimal || type == ado::adNumeric;
}

std::string cellText(const vb::Variant& value, bool amount, int decimals) {
    // A negative number of decimals switches the fixed format off. With 2 decimals an amount of
    // 12.5 shows two places, using the workstation's decimal separator.
    if (amount && decimals >= 0 && !value.isNull() && !value.isEmpty() && value.isNumeric())
        return vb::FormatFixed(value.toCurrency(), decimals, false, vb::Locale::current());
    return vb::Trim(vb::TextOf(value));
}

// names, numeric and every row hold one entry per column in the same order, so one column index
// fits them all.
struct QueryResult {
    std::vector<std::string> names;
    std::vector<bool> numeric;
    std::vector<std::vector<std::string>> rows;
};

// An error while opening or reading is not caught, so it reaches the caller of MuestraConsulta
// before any window is shown.
QueryResult runQuery(std::string_view statement, std::string_view connectionString, int decimals) {
    ado::Connection connection;
    connection.Open(std::string(connectionString));
    ado::Recordset rs;
    rs.Open(std::string(statement), connection, ado::adOpenStatic, ado::adLockReadOnly);
    QueryResult result;
    ado::Fields fields = rs.Fields();
    std::vector<bool> amount;
    for (long i = 0; i < fields.Count(); ++i) {
        result.names.push_back(fields.Item(i).Name());
        result.numeric.push_back(isNumericType(fields.Item(i).Type()));
        amount.push_back(isAmountType(fields.Item(i).Type()));
    }
    // A newly opened recordset stands on its first row; an empty one is at Eof at once, leaving
    // the headings without rows.
    for (; !rs.Eof(); rs.MoveNext()) {
        std::vector<std::string> row;
        for (long i = 0; i < fields.Count(); ++i) row.push_back(cellText(fields.Item(i).Value(), amount[i], decimals));
        result.rows.push_back(std::move(row));
    }
    rs.Close();
    connection.Close();
    return result;
}

}  // namespace

FrmVisorConsultas::FrmVisorConsultas() : forms::Form("FrmVisorConsultas") {
    SetBorderStyle(forms::vbSizable);
    SetStartUpPosition(forms::vbStartUpScreen);
    SetKeyPreview(true);
    grdDatos.SetTabIndex(0);
    cmdCerrar.SetCaption("&Cerrar");
    // As the Cancel button it also answers the Escape key.
    cmdCerrar.SetCancel(true);
    cmdCerrar.SetTabIndex(1);
    // The handler keeps a pointer to this window, so the window must stay at the same address
    // while the button can be clicked.
    cmdCerrar.OnClick = [this] { cmdCerrar_Click(); };
}

void FrmVisorConsultas::Form_Resize() {
    // At height 3600 the grid gets 3600 - 360 - 375 - 600 = 2265 and the button starts at 2505.
    // The max calls stop a very small window from giving negative sizes.
    int gridHeight = std::max(0, Height() - 3 * kMargin - kButtonHeight - 600);
    grdDatos.Move(kMargin, kMargin, std::max(0, Width() - 2 * kMargin - 240), gridHeight);
    cmdCerrar.Move(std::max(0, Width() - kButtonWidth - kMargin - 240), gridHeight + 2 * kMargin, kButtonWidth,
                   kButtonHeight);
}

void FrmVisorConsultas::cmdCerrar_Click() {
    Unload();
}

void ClsVisorConsultas::MuestraConsulta(std::string_view sentencia, std::string_view cadenaConexion,
                                        std::string_view titulo) {
    FrmVisorConsultas window;
    // Must come before Show, which as a modal call returns only when the operator is done with the
    // window.
    Carga(window, sentencia, cadenaConexion, titulo);
    window.Show(forms::vbModal);
    // Cerrar has already unloaded the window; this covers one that was only hidden.
    if (window.IsLoaded()) window.Unload();
}

void ClsVisorConsultas::Carga(FrmVisorConsultas& window, std::string_view sentencia, std::string_view cadenaConexion,
                              std::string_view titulo) {
    QueryResult result = runQuery(sentencia, cadenaConexion, DecimalesImporte);

    window.SetCaption(std::string(titulo));
    forms::FlexGrid& grid = window.grdDatos;
    int cols = std::max<int>(1, static_cast<int>(result.names.size()));
    // A grid keeps one row below its fixed header even when there is no data.
    int rows = std::max<int>(2, static_cast<int>(result.rows.size()) + 1);
    // The order matters: a flexible grid needs more columns than fixed columns and more rows than
    // fixed rows, so the fixed columns go first and the fixed row comes after SetRows.
    grid.SetFixedCols(0);
    grid.SetCols(cols);
    grid.SetRows(rows);
    grid.SetFixedRows(1);

    // Each column takes the width of the widest text among the rows the
    // window shows at its tallest: measuring a hundred thousand rows would
    // take longer than the query.
    forms::UiHost& host = forms::Host();
    // On a screen 12000 high with rows of 300 this is 9600 / 300 + 1 = 33 rows. The 8 / 10 matches
    // the height limit further down, and the inner max avoids dividing by zero.
    const size_t shown = std::min(result.rows.size(),
                                  static_cast<size_t>(host.ScreenHeight() * 8 / 10 / std::max(1, grid.RowHeight(0)) + 1));
    int totalWidth = 0;
    for (int c = 0; c < static_cast<int>(result.names.size()); ++c) {
        double width = window.TextWidth(result.names[c]);
        // A text repeated down the column is measured once.
        std::unordered_set<std::string_view> measured;
        for (size_t r = 0; r < shown; ++r)
            if (measured.insert(result.rows[r][c]).second) width = std::max(width, window.TextWidth(result.rows[r][c]));
        // Texts are moved out only after they were measured. The set above holds views into the
        // rows, so the measuring loop and the filling loop must not be merged.
        grid.SetTextMatrix(0, c, std::move(result.names[c]));
        for (size_t r = 0; r < result.rows.size(); ++r)
            grid.SetTextMatrix(static_cast<int>(r) + 1, c, std::move(result.rows[r][c]));
        int colWidth = std::min(kMaxColumnWidth, static_cast<int>(width) + kCellPadding);
        grid.SetColWidth(c, colWidth);
        grid.SetColAlignment(c, result.numeric[c] ? kAlignRightCenter : kAlignLeftCenter);
        totalWidth += colWidth;
    }

    // std::clamp needs its lower bound not to exceed the upper one, so the screen must be at least
    // 5334 wide here and 4500 high on the next line.
    int width = std::clamp(totalWidth + 2 * kMargin + 600, 4800, host.ScreenWidth() * 9 / 10);
    // Ten data rows make 11 with the heading: 3300 + 375 + 480 + 600 = 4755, if the screen allows
    // it.
    int height = std::clamp(rows * 300 + kButtonHeight + 4 * kMargin + 600, 3600, host.ScreenHeight() * 8 / 10);
    window.Move(window.Left(), window.Top(), width, height);
}

}  // namespace suite
