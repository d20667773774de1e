#pragma once
// The rows of an open recordset and its pending edit.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ado/Provider.h"
#include "ado/Types.h"

namespace ado::detail {

class Session;

class RowSet {
public:
    Session* session = nullptr;        // kept alive by the recordset
    bool open = false;
    Columns columns;
    RowStore rows;                     // values as last read or written
    long pos = 0;                      // -1 before the first row, rows.size() after the last
    bool currentDeleted = false;
    bool updatable = false;
    bool countKnown = true;

    // Where changes go: the source's table or view and, per column, its
    // name there ("" for a column that is not one of its columns).
    std::string target;
    std::vector<std::string> targetColumns;

    long editMode = adEditNone;
    std::vector<vb::Variant> edits;
    std::vector<bool> changed;
    long positionBeforeAdd = 0;

    long size() const { return static_cast<long>(rows.size()); }
    bool bof() const { return rows.empty() || pos < 0; }
    bool eof() const { return rows.empty() || pos >= size(); }
    void requireOpen() const {      // 3704
        if (!open) notOpen();
    }
    void requireCurrent() const {   // 3704, 3021
        requireOpen();
        if (currentDeleted || bof() || eof()) noCurrentRow();
    }
    long columnIndex(const std::string& name) const;   // 3265
    void requireColumn(long index) const {              // 3265
        requireOpen();
        if (index < 0 || static_cast<size_t>(index) >= columns.size()) noColumn();
    }

    vb::Variant value(long column) const;
    void setValue(long column, const vb::Variant& value);
    void addNew();
    void store();     // Update
    void cancel();    // CancelUpdate
    void remove();    // Delete

private:
    [[noreturn]] static void notOpen();
    [[noreturn]] static void noCurrentRow();
    [[noreturn]] static void noColumn();

    // Update statements by shape: the changed columns and which originals
    // are NULL ('c' changed, 'n' NULL original in the criteria, '-').
    std::map<std::string, PreparedStatement*> updates_;
    long updatesGeneration_ = -1;
    std::optional<std::vector<long>> keys_;
    std::string shape_;

    const std::vector<long>& keys();
    void insertRow();
    void updateRow();
    void checkLengths() const;
    std::vector<long> keyIndexes(const std::vector<std::string>& keys) const;
    [[noreturn]] void insufficient(const char* what) const;
};

}  // namespace ado::detail
