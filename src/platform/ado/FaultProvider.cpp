/*
 * Makes connections fail on chosen calls. A process-wide registry maps lower-case server names to
 * shared injectors, and FaultProvider wraps a real provider and consults its injector before
 * forwarding. Statements, prepared executions, transaction starts and commits go through check,
 * which counts them; rollback and schema reads go through requireLink, which only tests for a
 * broken link. A break lasts until a later open through a wrapper succeeds. The registry has one
 * mutex and each injector its own.
 */
#include <map>

#include "ado/FaultInjection.h"
#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/Types.h"
#include "runtime/Errors.h"

namespace ado {

namespace {

// Guards the map that registry() returns; callers lock it before they touch the map.
std::mutex registryMutex;
std::map<std::string, std::shared_ptr<FaultInjector>>& registry() {
    static std::map<std::string, std::shared_ptr<FaultInjector>> r;
    return r;
}

}  // namespace

std::shared_ptr<FaultInjector> FaultInjector::Arm(const std::string& server) {
    std::lock_guard lock(registryMutex);
    auto& slot = registry()[detail::Lower(server)];
    // A second Arm for the same name returns the existing injector with its counters and pending
    // faults, so "SRV" and "srv" share one.
    if (!slot) slot = std::make_shared<FaultInjector>();
    return slot;
}

std::shared_ptr<FaultInjector> FaultInjector::Find(const std::string& server) {
    std::lock_guard lock(registryMutex);
    auto it = registry().find(detail::Lower(server));
    return it == registry().end() ? nullptr : it->second;
}

void FaultInjector::DisarmAll() {
    std::lock_guard lock(registryMutex);
    // Only the registry lets go: a wrapper already built holds its own shared_ptr and keeps
    // obeying its injector, while a later Arm creates a fresh one.
    registry().clear();
}

void FaultInjector::LoseConnectionAtCall(long k) {
    std::lock_guard lock(mutex_);
    // The target is an absolute call number. OnCall increments before it compares, so after 5
    // calls k = 3 gives 8 and the third call from now breaks the link; k = 0 never matches.
    loseAt_ = calls_ + k;
}

void FaultInjector::LoseConnectionNow() {
    std::lock_guard lock(mutex_);
    broken_ = true;
}

void FaultInjector::RefuseAtCall(long k, long nativeError) {
    std::lock_guard lock(mutex_);
    refuseAt_ = calls_ + k;
    refuseNative_ = nativeError;
}

void FaultInjector::FailOpens(long n) {
    std::lock_guard lock(mutex_);
    failOpens_ = n;
}

long FaultInjector::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

long FaultInjector::Opens() const {
    std::lock_guard lock(mutex_);
    return opens_;
}

FaultInjector::Verdict FaultInjector::OnCall(long& nativeError) {
    std::lock_guard lock(mutex_);
    ++calls_;
    // A loss takes precedence over a refusal due on the same call. Calls on a broken link are
    // counted too, so a refusal whose number passes meanwhile does not fire.
    if (broken_ || calls_ == loseAt_) {
        broken_ = true;
        return Verdict::Lose;
    }
    if (calls_ == refuseAt_) {
        nativeError = refuseNative_;
        return Verdict::Refuse;
    }
    return Verdict::Pass;
}

bool FaultInjector::OnOpen() {
    std::lock_guard lock(mutex_);
    ++opens_;
    // Refused opens still count in opens_, and each uses up one of the planned failures.
    if (failOpens_ > 0) {
        --failOpens_;
        return false;
    }
    return true;
}

bool FaultInjector::Broken() const {
    std::lock_guard lock(mutex_);
    return broken_;
}

void FaultInjector::Reconnected() {
    std::lock_guard lock(mutex_);
    broken_ = false;
}

namespace detail {

namespace {

// A real provider behind the armed injector of its server.
class FaultProvider : public Provider {
public:
    FaultProvider(std::unique_ptr<Provider> inner, std::shared_ptr<FaultInjector> faults)
        : inner_(std::move(inner)), faults_(std::move(faults)) {}

    void open(const OpenRequest& r) override {
        // The injector decides before the real provider is touched. The broken flag is cleared
        // only once the inner open has returned; if that throws, a broken link stays broken.
        if (!faults_->OnOpen())
            Fail(vb::err::Unspecified, native::ServerNotFound, "08001",
                 "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server does not exist or access denied.",
                 inner_->sourceName());
        inner_->open(r);
        faults_->Reconnected();
    }
    void close() override { inner_->close(); }
    const Dialect& dialect() const override { return inner_->dialect(); }
    std::string database() const override { return inner_->database(); }
    std::string sourceName() const override { return inner_->sourceName(); }

    StepResult run(const std::string& sql, const std::vector<vb::Variant>& params) override {
        check();
        return inner_->run(sql, params);
    }

    // The layer's own look at a text: not counted among the caller's calls.
    void checkBatch(const std::vector<SqlStep>& steps) override { inner_->checkBatch(steps); }

    class Prepared : public PreparedStatement {
    public:
        // Keeps a reference to the provider that prepared it, so the statement must not outlive
        // that provider. Preparing is not counted; each execute is.
        Prepared(FaultProvider& owner, std::unique_ptr<PreparedStatement> inner) : owner_(owner), inner_(std::move(inner)) {}
        long execute(const ValueRefs& params) override {
            owner_.check();
            return inner_->execute(params);
        }

    private:
        FaultProvider& owner_;
        std::unique_ptr<PreparedStatement> inner_;
    };

    std::unique_ptr<PreparedStatement> prepare(const std::string& sql) override {
        return std::make_unique<Prepared>(*this, inner_->prepare(sql));
    }
    void begin() override {
        check();
        inner_->begin();
    }
    bool beginForWriting() override {
        check();
        return inner_->beginForWriting();
    }
    void commit() override {
        check();
        inner_->commit();
    }
    // Not counted, so a rollback after a failed statement does not shift which later call a
    // planned fault hits.
    void rollback() override {
        requireLink();
        inner_->rollback();
    }
    std::vector<ObjectInfo> objects() override {
        requireLink();
        return inner_->objects();
    }
    std::vector<TableColumn> columns(const std::string& object) override {
        requireLink();
        return inner_->columns(object);
    }
    std::vector<std::string> keyColumns(const std::string& object) override {
        requireLink();
        return inner_->keyColumns(object);
    }
    vb::Variant storedForm(const vb::Variant& v) const override { return inner_->storedForm(v); }
    std::optional<int64_t> schemaVersion() override { return inner_->schemaVersion(); }
    void setCommandTimeout(long seconds) override { inner_->setCommandTimeout(seconds); }
    void attachDatabase(const std::string& name) override { inner_->attachDatabase(name); }
    std::optional<int64_t> lastInsertId() override { return inner_->lastInsertId(); }

    // Schema reads of the layer itself fail on a broken link but are not
    // counted: the count is of the caller's statements.
    void requireLink() {
        if (faults_->Broken()) throw ProviderFailure({LostConnectionError(sourceName())});
    }

    void check() {
        // native is filled in only for Refuse. The throw comes before the inner call, so the
        // database does not see a lost or refused statement.
        long native = 0;
        switch (faults_->OnCall(native)) {
        case FaultInjector::Verdict::Lose: throw ProviderFailure({LostConnectionError(sourceName())});
        case FaultInjector::Verdict::Refuse: throw ProviderFailure({ServerError(native, "", "", sourceName())});
        case FaultInjector::Verdict::Pass: break;
        }
    }

private:
    std::unique_ptr<Provider> inner_;
    std::shared_ptr<FaultInjector> faults_;
};

}  // namespace

std::unique_ptr<Provider> MakeFaultProvider(std::unique_ptr<Provider> inner, std::shared_ptr<FaultInjector> faults) {
    return std::make_unique<FaultProvider>(std::move(inner), std::move(faults));
}

}  // namespace detail
}  // namespace ado
