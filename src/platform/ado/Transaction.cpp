/*
 * Begins or joins a connection's transaction and tracks its outcome in state_, which decides
 * whether the destructor still has to roll back.
 */
#include "ado/Transaction.h"

#include "runtime/Errors.h"

namespace ado {

Transaction::Transaction(Connection& connection, Intent intent) : connection_(connection) {
    if (connection_.InTransaction()) joined_ = true;
    else if (intent == Intent::Write) connection_.BeginWriteTrans();
    else connection_.BeginTrans();
}

Transaction::~Transaction() {
    if (state_ != State::Open) return;
    try {
        Rollback();
    } catch (...) {
    }
}

void Transaction::Commit() {
    if (state_ == State::Committed) return;
    if (state_ == State::RolledBack || !connection_.InTransaction())
        throw vb::RuntimeError(err::NoTransaction);
    if (!joined_) connection_.CommitTrans();
    state_ = State::Committed;
}

void Transaction::Rollback() {
    if (state_ != State::Open) return;
    // Set before the call, so that when RollbackTrans throws the destructor does not try again.
    state_ = State::RolledBack;
    if (connection_.InTransaction()) connection_.RollbackTrans();
}

}  // namespace ado
