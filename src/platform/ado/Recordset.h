#pragma once
// Rows of a query, held on the client side: Open reads the whole result, so
// RecordCount and AbsolutePosition are known and moving is free.
//
// Changes (field assignment, AddNew, Delete) go to the database at Update
// (or Delete) through the source's table or view: the row is found by its
// key columns at their original values and, for an update, every changed
// column at its original value too. When no row matches -- someone changed
// or deleted it since it was read -- Update raises -2147217864 and the edit
// stays pending until CancelUpdate. A view's key columns come from the
// metadata table ado_view_keys(view_name, key_columns "A,B"), a table's
// from its primary key. Moving off a row with a pending edit stores it.
//
// With a server-side cursor location and a forward-only or dynamic cursor
// RecordCount and AbsolutePosition are unknown (-1), as the server cursors
// report them; client-side recordsets report them always.

#include <memory>
#include <string>
#include <vector>

#include "ado/Field.h"
#include "ado/Types.h"
#include "runtime/Variant.h"

namespace ado {

class Connection;
namespace detail { class RowSet; class Session; }

class Recordset {
public:
    Recordset();
    ~Recordset();   // a pending edit is dropped
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // source: a SELECT, or a table or view name (adCmdTable, or a single
    // name with options unspecified). Unspecified cursor and lock types take
    // the recordset's own CursorType()/LockType(). Opening an open
    // recordset raises 3705, over a closed connection 3709.
    void Open(const std::string& source, Connection& activeConnection, long cursorType = adOpenUnspecified,
              long lockType = adLockUnspecified, long options = adCmdUnspecified);
    // With values bound to the "?" placeholders of source.
    void Open(const std::string& source, Connection& activeConnection, const std::vector<vb::Variant>& parameters,
              long cursorType = adOpenUnspecified, long lockType = adLockUnspecified,
              long options = adCmdUnspecified);
    // Over a connection of its own, opened from the string.
    void Open(const std::string& source, const std::string& connectionString, long cursorType = adOpenUnspecified,
              long lockType = adLockUnspecified, long options = adCmdUnspecified);
    void Close();   // a pending edit is cancelled; closing a closed recordset raises 3704
    long State() const;

    bool Bof() const;
    bool Eof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();       // at EOF raises 3021
    void MovePrevious();   // at BOF raises 3021
    long RecordCount() const;
    long AbsolutePosition() const;   // 1-based; adPosBOF / adPosEOF / adPosUnknown
    void SetAbsolutePosition(long position);

    ado::Fields Fields();
    Field Fields(long index);
    Field Fields(const std::string& name);
    Field operator()(long index) { return Fields(index); }
    Field operator()(const std::string& name) { return Fields(name); }

    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();   // the current row; afterwards there is no current row until a move
    long EditMode() const;

    long CursorType() const;
    void SetCursorType(long type);          // 3705 while open
    long LockType() const;
    void SetLockType(long type);            // 3705 while open
    long CursorLocation() const;
    void SetCursorLocation(long location);  // 3705 while open
    std::string Source() const;

    // Used by the connection to hand over results it produced.
    void adoptResult(std::shared_ptr<detail::Session> session, std::unique_ptr<detail::RowSet> rows,
                     const std::string& source, bool clientSide);

private:
    void requireOpen() const;
    void requireCurrent() const;
    void openWith(std::shared_ptr<detail::Session> session, const std::string& source,
                  const std::vector<vb::Variant>& parameters, long cursorType, long lockType, long options);
    void storePendingEdit();

    std::unique_ptr<detail::RowSet> rows_;
    std::shared_ptr<detail::Session> session_;
    std::unique_ptr<Connection> ownConnection_;
    std::string source_;
    long cursorType_ = adOpenForwardOnly;
    long lockType_ = adLockReadOnly;
    long cursorLocation_ = -1;   // -1: the connection's at Open
    bool open_ = false;
};

}  // namespace ado
