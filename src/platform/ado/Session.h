#pragma once
// The state a connection shares with the recordsets opened on it: the
// engine, the properties, the Errors collection, the transaction depth and
// the schema knowledge the translation and the updates need.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ado/Errors.h"
#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/Types.h"
#include "runtime/Errors.h"

namespace ado::detail {

// Values by text, the most recently used kept up to a number.
template <class V>
class RecentByText {
public:
    explicit RecentByText(size_t capacity) : capacity_(capacity) {}
    V* find(std::string_view text) {
        auto it = index_.find(text);
        if (it == index_.end()) return nullptr;
        if (it->second != used_.begin()) used_.splice(used_.begin(), used_, it->second);
        return &it->second->second;
    }
    V& keep(const std::string& text, V value) {
        if (V* known = find(text)) return *known = std::move(value);
        if (used_.size() >= capacity_) {
            index_.erase(used_.back().first);
            used_.pop_back();
        }
        used_.emplace_front(text, std::move(value));
        index_.emplace(used_.front().first, used_.begin());
        return used_.front().second;
    }
    void clear() {
        index_.clear();
        used_.clear();
    }

private:
    size_t capacity_;
    std::list<std::pair<std::string, V>> used_;   // the latest first
    std::unordered_map<std::string_view, typename std::list<std::pair<std::string, V>>::iterator> index_;
};

struct BatchOutcome {
    std::optional<ResultData> rows;   // the first row set
    long affected = -1;
};

class Session {
public:
    ~Session();

    // Properties kept while closed too.
    std::string connectionString;
    long connectionTimeout = 15;
    long commandTimeout = 30;
    long cursorLocation = adUseServer;
    long isolationLevel = adXactReadCommitted;

    ado::Errors errors;

    bool isOpen() const { return provider_ != nullptr; }
    void open(const std::string& connectionString, const std::string& user, const std::string& password);
    void close();
    void changeDatabase(const std::string& database);
    std::string database() const;
    const ConnectionTarget& target() const { return target_; }
    const DataSource& source() const { return source_; }
    bool inTransaction() const { return provider_ != nullptr && tranCount_ > 0; }
    Provider& provider();   // 3709 when closed

    // Runs f; a ProviderFailure fills Errors and becomes vb::RuntimeError,
    // and a result too large for memory becomes error 7.
    template <class F>
    auto guarded(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const ProviderFailure& failure) {
            raise(failure);
        } catch (const std::bad_alloc&) {
            throw vb::RuntimeError(vb::err::OutOfMemory);
        } catch (const std::length_error&) {
            throw vb::RuntimeError(vb::err::OutOfMemory);
        }
    }
    [[noreturn]] void raise(const ProviderFailure& failure);

    // A batch in SQL Server's dialect with values for its "?" placeholders.
    // A text holding a NUL byte is refused as bad SQL (102) before any of it runs.
    BatchOutcome execute(const std::string& sql, const std::vector<vb::Variant>& params);

    long beginTrans(bool forWriting = false);
    void commitTrans();
    void rollbackTrans();
    // Connection::WhenTransactionEnds.
    void whenTransactionEnds(std::function<void(bool committed)> action);

    // Schema knowledge, read once and forgotten when a batch changes the
    // schema or when checkSchema finds that another connection changed it.
    // checkSchema compares the engine's schema version with the one the
    // knowledge was read under: before each batch outside a transaction,
    // before the first batch of a transaction (one begun by beginTrans or by
    // a batch takes no lock until then), or right after beginning one for
    // writing where the engine holds the write lock from the start (however
    // long it waited for it). The transaction's lock
    // then keeps other connections from changing the schema until it ends.
    // A change committed between the check and the statement's own lock is
    // not seen.
    void checkSchema();
    const std::vector<TableColumn>& columnsOf(const std::string& object);
    const std::vector<std::string>& keyColumnsOf(const std::string& object);
    bool isView(const std::string& object);
    std::vector<ObjectInfo> objects();

    // A statement in the engine's SQL, prepared once per text and kept
    // until the connection closes; generation() changes when they go.
    PreparedStatement& statement(const std::string& sql);
    long generation() const { return generation_; }

private:
    void runSteps(const std::vector<SqlStep>& steps, const std::vector<vb::Variant>& params, BatchOutcome& out);
    const SchemaHints& hints();
    void forgetSchema();
    void transactionEnded(bool committed);
    // Rolls the engine's transaction back and tells what waits for its end.
    void rollbackEnding(Provider& p);

    std::unique_ptr<Provider> provider_;
    ConnectionTarget target_;
    DataSource source_;
    int tranCount_ = 0;
    // Run, and forgotten, when the open transaction ends.
    std::vector<std::function<void(bool committed)>> onTransactionEnd_;
    bool uncheckedTransaction_ = false;   // no statement of the open transaction ran yet: a batch checks first
    std::optional<int64_t> schemaVersion_;   // the engine's, when the knowledge below was begun
    std::optional<SchemaHints> hints_;
    std::optional<std::vector<ObjectInfo>> objects_;
    std::map<std::string, std::vector<TableColumn>> columns_;
    std::map<std::string, std::vector<std::string>> keys_;
    std::map<std::string, std::unique_ptr<PreparedStatement>> statements_;
    long generation_ = 0;

    // Translations of the texts run most recently, and of the shapes of
    // statements that differ only in their texts; they go with the schema
    // knowledge they were made with.
    // values: how many the caller binds; texts: values the batch takes after them;
    // known: the text's kept translation, looked up before; scanned: the
    // text's skeleton is in skeleton_ and literals_ already.
    std::shared_ptr<const Batch> translated(const std::string& sql, size_t values, std::vector<vb::Variant>& texts,
                                            std::shared_ptr<const Batch> known, bool scanned);
    std::shared_ptr<const Batch> translatedByShape(const std::string& sql, size_t values,
                                                   std::vector<vb::Variant>& texts, bool scanned);
    // compile: a batch of several steps is compiled whole before it is kept.
    std::shared_ptr<const Batch> translate(const std::string& sql, bool compile = true);
    RecentByText<std::shared_ptr<const Batch>> translations_{256};
    // A shape's translation, or none where it does not serve every statement of that shape.
    RecentByText<std::shared_ptr<const Batch>> shapes_{64};
    // What the texts of one skeleton (see Skeleton) with as many values
    // bound by the caller, and the same literals where they stay in the
    // shape, come to: the string literals that go as values, by their order
    // in the text, the others as written, and the shape's translation (none:
    // the texts are translated each by itself). Found without reading the
    // text's tokens.
    struct Skeletal {
        size_t values = 0;
        std::vector<size_t> taken;
        std::vector<std::string> kept;
        std::shared_ptr<const Batch> batch;
    };
    RecentByText<Skeletal> skeletons_{64};
    long schemaGeneration_ = 0;   // counts the times the schema knowledge was forgotten
    // Reused by translatedByShape.
    std::vector<TokenView> scanned_;
    std::string shape_;
    std::string skeleton_;
    std::vector<std::pair<size_t, size_t>> literals_;
};

}  // namespace ado::detail
