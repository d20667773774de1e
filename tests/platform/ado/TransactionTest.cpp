// The scoped transaction guard on a real SQLite file.

#include "AdoFixture.h"

#include <functional>
#include <optional>
#include <vector>

#include "ado/Transaction.h"

using adotest::ErrorNumberOf;
using adotest::TempDatabases;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbs.Create("OSTRANA");
        cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    }
    long prices() { return cn.Execute("SELECT COUNT(*) FROM MA_PRECIOS")->Fields(0L).Value().toLong(); }

    TempDatabases dbs;
    ado::Connection cn;
};

TEST_F(TransactionTest, KeepsWorkOnlyWhenCommitted) {
    {
        ado::Transaction tx(cn);
        EXPECT_FALSE(tx.Joined());
        EXPECT_TRUE(cn.InTransaction());
        cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   2'");
        tx.Commit();
        EXPECT_FALSE(cn.InTransaction());
        tx.Commit();   // a second commit changes nothing
    }
    EXPECT_EQ(prices(), 2);

    {
        ado::Transaction tx(cn);
        cn.Execute("DELETE FROM MA_PRECIOS");
    }
    EXPECT_EQ(prices(), 2);
    EXPECT_FALSE(cn.InTransaction());

    // An exception leaving the scope rolls back.
    try {
        ado::Transaction tx(cn);
        cn.Execute("DELETE FROM MA_PRECIOS");
        cn.Execute("INSERT INTO NO_SUCH_TABLE VALUES (1)");
        tx.Commit();
    } catch (const vb::RuntimeError&) {
    }
    EXPECT_EQ(prices(), 2);

    ado::Transaction rolled(cn);
    cn.Execute("DELETE FROM MA_PRECIOS");
    rolled.Rollback();
    EXPECT_EQ(prices(), 2);
    EXPECT_EQ(ErrorNumberOf([&] { rolled.Commit(); }), ado::err::NoTransaction);
}

TEST_F(TransactionTest, JoinsAnOuterTransactionInsteadOfNesting) {
    {
        ado::Transaction outer(cn);
        {
            ado::Transaction inner(cn);   // BeginTrans would raise -2147168227 here
            EXPECT_TRUE(inner.Joined());
            cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   2'");
            inner.Commit();
            EXPECT_TRUE(cn.InTransaction());   // the outer one decides
        }
        outer.Commit();
    }
    EXPECT_EQ(prices(), 2);

    // An inner step that fails takes the whole unit with it: its work can
    // never be committed by the outer guard.
    {
        ado::Transaction outer(cn);
        cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   1' AND IdArticulo LIKE '%A01'");
        {
            ado::Transaction inner(cn);
            cn.Execute("DELETE FROM MA_PRECIOS");
        }
        EXPECT_FALSE(cn.InTransaction());
        EXPECT_EQ(ErrorNumberOf([&] { outer.Commit(); }), ado::err::NoTransaction);
    }
    EXPECT_EQ(prices(), 2);

    // A batch's BEGIN TRAN is joined too.
    cn.Execute("BEGIN TRAN");
    {
        ado::Transaction inner(cn);
        EXPECT_TRUE(inner.Joined());
        inner.Commit();
    }
    cn.Execute("DELETE FROM MA_PRECIOS COMMIT TRAN");
    EXPECT_EQ(prices(), 0);
}

// A transaction that reads before it writes: begun for writing it holds
// the write lock from the start, so another writer waits for it (and it
// never finds itself holding a read lock it cannot raise); begun plainly,
// nothing is locked until its first statement.
TEST_F(TransactionTest, AWriteTransactionHoldsTheWriteLockFromItsBeginning) {
    ado::Connection otro;
    otro.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    otro.SetCommandTimeout(1);
    {
        ado::Transaction tx(cn);
        otro.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   2'");
        tx.Commit();
    }
    EXPECT_EQ(prices(), 2);
    {
        ado::Transaction tx(cn, ado::Transaction::Intent::Write);
        EXPECT_NE(ErrorNumberOf([&] { otro.Execute("DELETE FROM MA_PRECIOS"); }), 0);
        EXPECT_EQ(prices(), 2);
        cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   1' AND IdArticulo LIKE '%A01'");
        tx.Commit();
    }
    EXPECT_EQ(prices(), 1);
    otro.Execute("DELETE FROM MA_PRECIOS");
    EXPECT_EQ(prices(), 0);
}

// What waits for the end of a transaction learns how it ended, however it
// ended: its own calls, a batch's statements, a guard or the connection.
TEST_F(TransactionTest, WhatWaitsForTheEndLearnsWhetherItCommitted) {
    std::optional<ado::Transaction> guarda;
    const struct {
        const char* caso;
        std::function<void()> comienza, termina;
        bool confirmada;
    } casos[] = {
        {"CommitTrans", [&] { cn.BeginTrans(); }, [&] { cn.CommitTrans(); }, true},
        {"RollbackTrans", [&] { cn.BeginWriteTrans(); }, [&] { cn.RollbackTrans(); }, false},
        {"COMMIT TRAN", [&] { cn.Execute("BEGIN TRAN"); }, [&] { cn.Execute("DELETE FROM MA_PRECIOS COMMIT TRAN"); },
         true},
        {"ROLLBACK TRAN", [&] { cn.Execute("BEGIN TRAN"); }, [&] { cn.Execute("ROLLBACK TRAN"); }, false},
        {"guard left", [&] { guarda.emplace(cn); }, [&] { guarda.reset(); }, false},
        {"Close", [&] { cn.BeginTrans(); }, [&] { cn.Close(); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<bool> avisos;
        auto anota = [&](bool confirmada) { avisos.push_back(confirmada); };
        c.comienza();
        cn.WhenTransactionEnds(anota);
        cn.WhenTransactionEnds(anota);
        EXPECT_TRUE(avisos.empty());
        c.termina();
        EXPECT_EQ(avisos, std::vector<bool>(2, c.confirmada));
        // Told once: a later transaction owes them nothing.
        if (cn.State() != ado::adStateOpen) cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
        cn.BeginTrans();
        cn.CommitTrans();
        EXPECT_EQ(avisos.size(), 2u);
    }
    EXPECT_EQ(prices(), 0);
    // Outside a transaction every statement has committed already.
    bool confirmada = false;
    cn.WhenTransactionEnds([&](bool c) { confirmada = c; });
    EXPECT_TRUE(confirmada);
}

TEST_F(TransactionTest, NeverThrowsFromTheDestructorWhenTheLinkIsGone) {
    EXPECT_EQ(ErrorNumberOf([&] {
                  ado::Transaction tx(cn);
                  cn.Execute("DELETE FROM MA_PRECIOS");
                  cn.Close();   // the transaction goes with the link
              }),
              0);
    cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    EXPECT_EQ(prices(), 3);

    ado::Connection closed;
    EXPECT_NE(ErrorNumberOf([&] { ado::Transaction tx(closed); }), 0);
}

}  // namespace
