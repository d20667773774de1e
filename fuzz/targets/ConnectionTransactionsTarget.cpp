#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "runtime/Errors.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"

namespace fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kServer = "FUZZSRV";
constexpr const char* kDatabase = "FUZZDB";

// A folder with the data-source map and a small database, built once and
// removed when the process ends; each input starts from a fresh copy of it.
struct Place {
    testing_support::TempDir root{"var-fuzz-connection"};
    fs::path data;
    fs::path pristine;
    fs::path map;
    std::string connectionString;

    fs::path file() const { return data / (std::string(kDatabase) + ".db"); }
};

const Place& place() {
    static const Place p = [] {
        Place made;
        made.data = made.root / "data";
        made.pristine = made.root / "pristine.db";
        made.map = made.root / "datasources.ini";
        made.connectionString = std::string("PROVIDER=SQLOLEDB;Server=") + kServer + ";Database=" + kDatabase +
                                ";UId=sa;Pwd=x;Connect Timeout=5;";
        fs::create_directories(made.data);
        std::ofstream(made.map) << "[" << kServer << "]\nfolder=" << made.data.string() << "\n";
        ado::DataSources::SetPath(made.map.string());
        std::ofstream(made.file());
        {
            ado::Connection c;
            c.Open(made.connectionString);
            c.Execute("CREATE TABLE TA_COSAS (Codigo INT NOT NULL PRIMARY KEY, "
                      "Nombre VARCHAR(10) COLLATE CI_AS CHECK (length(Nombre) <= 10), Importe MONEY)");
            c.Execute("INSERT INTO TA_COSAS VALUES (1, 'uno', 1.5)");
            c.Execute("INSERT INTO TA_COSAS VALUES (2, 'dos', 2.25)");
            c.Execute("INSERT INTO TA_COSAS VALUES (3, NULL, NULL)");
        }
        fs::copy_file(made.file(), made.pristine, fs::copy_options::overwrite_existing);
        return made;
    }();
    return p;
}

// Statements a program sends: plain writes and reads, a batch's own
// transaction steps, texts that compile to nothing or fail.
const char* const kStatements[] = {
    "UPDATE TA_COSAS SET Nombre = 'otro' WHERE Codigo = 1",
    "INSERT INTO TA_COSAS (Codigo, Nombre) VALUES (4, 'cuatro')",
    "DELETE FROM TA_COSAS WHERE Codigo = 3",
    "SELECT * FROM TA_COSAS ORDER BY Codigo",
    "BEGIN TRAN",
    "COMMIT TRAN",
    "ROLLBACK TRAN",
    "BEGIN TRAN UPDATE TA_COSAS SET Importe = 9 WHERE Codigo = 2 COMMIT TRAN",
    "IF EXISTS (SELECT * FROM TA_COSAS WHERE Codigo = 4) DELETE FROM TA_COSAS WHERE Codigo = 4",
    "UPDATE TA_COSAS SET Nombre = 'demasiado largo' WHERE Codigo = 2",
    "SELECT Columna FROM TA_COSAS",
    ";",
    "/* nada */",
    "CREATE TABLE TA_OTRA (Id INT)",
    "DROP TABLE TA_OTRA",
    "SELECT * FROM TA_OTRA",
};

// Schema changes another workstation makes, without waiting for a lock.
const char* const kOtherChanges[] = {
    "CREATE TABLE IF NOT EXISTS TA_OTRA (Id INT)",
    "DROP TABLE IF EXISTS TA_OTRA",
    "ALTER TABLE TA_COSAS ADD COLUMN Extra INT",
    "CREATE INDEX IF NOT EXISTS IX_COSAS ON TA_COSAS (Importe)",
    "DROP INDEX IF EXISTS IX_COSAS",
};

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text(size_t length) {
        length = std::min(length, size_ - at_);
        std::string s(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return s;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Runs f; a run-time error is an answer the operation may give.
template <class F>
bool tried(F&& f) {
    try {
        f();
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

// Another connection takes the write lock at once: no lock of ours is left.
void requireNoLock(const fs::path& file) {
    testing_support::SqliteFile other(file);
    try {
        other.Execute("BEGIN IMMEDIATE");
    } catch (const std::runtime_error& e) {
        Broken(std::string("a lock outlives the connection: ") + e.what());
    }
    other.Execute("ROLLBACK");
}

// The actions given to WhenTransactionEnds and how each ran.
struct Actions {
    struct Ran {
        int times = 0;
        bool committed = false;
    };
    std::vector<std::shared_ptr<Ran>> all;
    std::vector<size_t> waiting;   // given while a transaction was open

    std::function<void(bool)> make() {
        auto ran = std::make_shared<Ran>();
        all.push_back(ran);
        return [ran](bool committed) {
            if (++ran->times > 1) Broken("an end-of-transaction action ran twice");
            ran->committed = committed;
        };
    }

    // Once the transaction has ended every action given in it has run,
    // with the outcome when the operation that ended it tells one.
    void checkEnded(std::optional<bool> outcome) {
        for (size_t i : waiting) {
            if (all[i]->times != 1) Broken("an end-of-transaction action did not run when its transaction ended");
            if (outcome && all[i]->committed != *outcome) Broken("an end-of-transaction action got the wrong outcome");
        }
        waiting.clear();
    }
    // A batch may end a transaction and begin the next one: what ran is no
    // longer waiting.
    void forgetRun() {
        std::erase_if(waiting, [&](size_t i) { return all[i]->times > 0; });
    }
};

}  // namespace

// Transactions, statements, recordset edits and end-of-transaction actions
// on one connection, closed and opened again at will, while another one
// changes the schema: each action runs at most once (once when its
// transaction ends) and no lock survives the connection.
int ConnectionTransactions(const uint8_t* data, size_t size) {
    const Place& p = place();
    ado::DataSources::SetPath(p.map.string());
    std::error_code ec;
    fs::remove(p.data / (std::string(kDatabase) + ".db-journal"), ec);
    fs::copy_file(p.pristine, p.file(), fs::copy_options::overwrite_existing);

    Bytes in(data, size);
    Actions actions;
    {
        ado::Connection cn;
        cn.Open(p.connectionString);
        cn.SetCommandTimeout(1);
        std::unique_ptr<ado::Recordset> rs;
        int steps = 0;
        while (!in.empty() && ++steps <= 64) {
            const bool wasIn = cn.InTransaction();
            std::optional<bool> outcome;
            const int op = in.next() % 12;
            switch (op) {
            case 0: tried([&] { cn.BeginTrans(); }); break;
            case 1: tried([&] { cn.BeginWriteTrans(); }); break;
            case 2:
                if (tried([&] { cn.CommitTrans(); })) outcome = true;
                break;
            case 3:
                if (tried([&] { cn.RollbackTrans(); })) outcome = false;
                break;
            case 4: {
                const uint8_t pick = in.next();
                tried([&] { cn.Execute(kStatements[pick % std::size(kStatements)]); });
                break;
            }
            case 5: {
                const std::string text = in.text(in.next() % 48);
                tried([&] { cn.Execute(text); });
                break;
            }
            case 6: {
                rs = std::make_unique<ado::Recordset>();
                rs->SetCursorLocation(ado::adUseClient);
                tried([&] { rs->Open("SELECT * FROM TA_COSAS ORDER BY Codigo", cn, ado::adOpenKeyset, ado::adLockOptimistic); });
                break;
            }
            case 7: {
                if (!rs) break;
                const uint8_t how = in.next();
                tried([&] {
                    if (how & 1) rs->MoveNext();
                    if (how & 2) {
                        rs->AddNew();
                        rs->Fields("Codigo").SetValue(static_cast<int32_t>(10 + how % 4));
                    }
                    if (how & 4) rs->Delete();
                    else {
                        rs->Fields("Nombre").SetValue(std::string(how % 12, 'n'));
                        rs->Update();
                    }
                });
                break;
            }
            case 8: {
                const size_t id = actions.all.size();
                const bool open = cn.InTransaction();
                tried([&] { cn.WhenTransactionEnds(actions.make()); });
                if (open) actions.waiting.push_back(id);
                else if (actions.all[id]->times != 1 || !actions.all[id]->committed)
                    Broken("an action given outside a transaction did not run at once");
                break;
            }
            case 9:    // close and reopen
            case 10:   // close
                if (cn.State() == ado::adStateOpen) {
                    cn.Close();
                    outcome = false;
                    requireNoLock(p.file());
                }
                if (op == 9) tried([&] { cn.Open(); });
                break;
            case 11: {
                const uint8_t pick = in.next();
                testing_support::SqliteFile other(p.file());
                try {
                    other.Execute(kOtherChanges[pick % std::size(kOtherChanges)]);
                } catch (const std::runtime_error&) {
                    // Locked by ours, or the change was made before.
                }
                break;
            }
            }
            if (wasIn && !cn.InTransaction()) actions.checkEnded(outcome);
            else actions.forgetRun();
        }
        rs.reset();
        if (cn.State() == ado::adStateOpen) {
            const bool open = cn.InTransaction();
            cn.Close();
            if (open) actions.checkEnded(false);
        }
    }
    requireNoLock(p.file());
    return 0;
}

}  // namespace fuzz
