#pragma once
// A transaction bound to a scope. The constructor begins it; leaving the
// scope without Commit() rolls it back, also when an exception leaves it.
//
//     ado::Transaction tx(cn);          // raises like BeginTrans when it cannot begin
//     cn.Execute("UPDATE ...");
//     cn.Execute("INSERT ...");
//     tx.Commit();                      // nothing is kept unless this runs
//
// When the connection already has a transaction open (the caller's guard,
// BeginTrans or a batch's BEGIN TRAN), the guard joins it instead of
// nesting: Commit() leaves the outcome to the outer transaction, and leaving
// without Commit() rolls the whole outer transaction back, as a ROLLBACK
// inside nested BEGIN TRANs does on the server; the outer Commit() then
// raises the no-transaction error. Work of a failed inner step can
// therefore never be committed by the outer one.
//
// The destructor never throws: a rollback that fails (a lost link) is
// dropped, the server undoes an unfinished transaction when the link goes.
// The connection must outlive the guard.

#include "ado/Connection.h"

namespace ado {

class Transaction {
public:
    enum class Intent { Any, Write };
    // Intent::Write begins with Connection::BeginWriteTrans.
    explicit Transaction(Connection& connection, Intent intent = Intent::Any);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Commits a transaction this guard began (raising as CommitTrans does;
    // the destructor then rolls back); a joined guard only marks its work
    // done. Raises -2147168242 when the transaction was rolled back meanwhile.
    void Commit();
    // Rolls back now (the outer transaction too when joined); the destructor
    // then does nothing. Rolling back what is no longer open is a no-op.
    void Rollback();

    bool Joined() const { return joined_; }

private:
    enum class State { Open, Committed, RolledBack };
    Connection& connection_;
    bool joined_ = false;
    State state_ = State::Open;
};

}  // namespace ado
