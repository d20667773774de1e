#include "ado/Session.h"

#include <stdexcept>

#include "ado/SqlTokens.h"
#include "ado/Values.h"
#include "runtime/Errors.h"

namespace ado::detail {

namespace {

std::string sourceFor(const ConnectionTarget& t) {
    switch (t.kind) {
    case ConnectionTarget::Kind::Oracle: return "OraOLEDB";
    case ConnectionTarget::Kind::Jet: return "Microsoft JET Database Engine";
    default: return "Microsoft OLE DB Provider for SQL Server";
    }
}

bool truthy(const StepResult& r) {
    if (!r.hasRows || r.data.rows.empty() || r.data.rows[0].empty()) return false;
    const auto& raw = r.data.rows[0][0].raw();
    if (auto i = std::get_if<int64_t>(&raw)) return *i != 0;
    if (auto d = std::get_if<double>(&raw)) return *d != 0.0;
    if (auto s = std::get_if<std::string>(&raw)) return *s == "1";
    return false;
}

}  // namespace

Session::~Session() {
    try {
        close();
    } catch (...) {
    }
}

Provider& Session::provider() {
    if (!provider_) throw vb::RuntimeError(vb::err::ConnectionInvalid);
    return *provider_;
}

void Session::raise(const ProviderFailure& failure) {
    errors.Replace(failure.errors());
    if (failure.errors().empty()) throw vb::RuntimeError(vb::err::Unspecified);
    const Error& e = failure.errors().front();
    throw vb::RuntimeError(e.Number(), e.Description(), e.Source());
}

void Session::open(const std::string& text, const std::string& user, const std::string& password) {
    ConnectionTarget t = ConnectionTarget::FromString(text);
    if (!user.empty()) t.user = user;
    if (!password.empty()) t.password = password;
    std::string source = sourceFor(t);
    DataSource ds;
    if (t.kind == ConnectionTarget::Kind::Jet) {
        ds.name = t.database;
        ds.dialect = "sqlite";
    } else if (auto found = DataSources::Lookup(t.server)) {
        ds = *found;
    } else {
        raise(ProviderFailure({MakeError(vb::err::Unspecified, native::ServerNotFound, "08001",
                                         "[DBNETLIB][ConnectionOpen (Connect()).]SQL Server no existe o se ha denegado el "
                                         "acceso.",
                                         source)}));
    }
    std::unique_ptr<Provider> p;
    try {
        p = MakeProvider(ds, t.server);
    } catch (const std::invalid_argument& e) {
        raise(ProviderFailure({MakeError(vb::err::Unspecified, 0, "IM002", e.what(), source)}));
    }
    OpenRequest request{t, ds, t.connectTimeout >= 0 ? t.connectTimeout : connectionTimeout, commandTimeout};
    guarded([&] { p->open(request); });
    provider_ = std::move(p);
    target_ = t;
    source_ = ds;
    tranCount_ = 0;
    forgetSchema();
    connectionString = text;
}

void Session::close() {
    statements_.clear();
    ++generation_;
    if (!provider_) return;
    std::unique_ptr<Provider> p = std::move(provider_);
    try {
        if (tranCount_ > 0) p->rollback();
    } catch (const ProviderFailure&) {
    }
    tranCount_ = 0;
    try {
        p->close();
    } catch (const ProviderFailure&) {
    }
    forgetSchema();
}

std::string Session::database() const { return provider_ ? provider_->database() : target_.database; }

void Session::changeDatabase(const std::string& name) {
    provider();
    if (EqualNoCase(name, database())) return;
    if (tranCount_ > 0 || target_.kind == ConnectionTarget::Kind::Jet) throw vb::RuntimeError(vb::err::OperationNotAllowed);
    ConnectionTarget t = target_;
    t.database = name;
    std::unique_ptr<Provider> p;
    try {
        p = MakeProvider(source_, t.server);
    } catch (const std::invalid_argument& e) {
        raise(ProviderFailure({MakeError(vb::err::Unspecified, 0, "IM002", e.what(), sourceFor(t))}));
    }
    guarded([&] { p->open(OpenRequest{t, source_, connectionTimeout, commandTimeout}); });
    close();
    provider_ = std::move(p);
    target_ = t;
}

BatchOutcome Session::execute(const std::string& sql, const std::vector<vb::Variant>& params) {
    Provider& p = provider();
    return guarded([&] {
        // Held here: a step that changes the schema drops the cached translations.
        const std::shared_ptr<const Batch> batch = translated(sql);
        for (const auto& db : batch->otherDatabases) p.attachDatabase(db);
        BatchOutcome out;
        runSteps(batch->steps, params, out);
        return out;
    });
}

std::shared_ptr<const Batch> Session::translated(const std::string& sql) {
    if (const auto* known = translations_.find(sql)) return *known;
    if (auto batch = translatedByShape(sql)) return batch;
    return translations_.keep(sql, translate(sql));
}

std::shared_ptr<const Batch> Session::translate(const std::string& sql) {
    Provider& p = provider();
    static const SchemaHints noHints;
    const Dialect& dialect = p.dialect();
    try {
        return std::make_shared<const Batch>(dialect.Translate(sql, dialect.UsesHints() ? hints() : noHints, p.database()));
    } catch (const RefusedBatch& refused) {
        throw ProviderFailure({ServerError(refused.native(), refused.what(), refused.sqlState(), p.sourceName())});
    }
}

namespace {

// A text literal of a shape stands in for the statement's n-th value literal.
std::string StandIn(size_t n) { return "'\x01" + std::to_string(n) + "\x01'"; }

// The translation of a shape with the stand-ins put back as the literals
// they stand for; false unless each stand-in is found exactly once.
bool PutBack(const std::string& translated, const std::vector<std::string>& literals, std::string& out) {
    std::vector<int> seen(literals.size(), 0);
    out.clear();
    out.reserve(translated.size() + 32 * literals.size());
    size_t from = 0;
    for (size_t at = translated.find("'\x01"); at != std::string::npos; at = translated.find("'\x01", from)) {
        size_t n = 0, k = at + 2;
        const size_t digits = k;
        while (k < translated.size() && translated[k] >= '0' && translated[k] <= '9') n = n * 10 + (translated[k++] - '0');
        if (k == digits || n >= literals.size() || translated.compare(k, 2, "\x01'") != 0) return false;
        ++seen[n];
        out.append(translated, from, at - from);
        out += literals[n];
        from = k + 2;
    }
    out.append(translated, from, std::string::npos);
    for (int s : seen)
        if (s != 1) return false;
    return true;
}

}  // namespace

// Statements that differ only in the texts they compare or assign (a row's
// key, say) share one translation: the texts are swapped for stand-ins, the
// shape is translated once, and each statement gets it with its own texts
// put back. Only where the translation passes the stand-ins through as they
// are: a text it reads (a date, next to a date column) gives no shape, and
// the statement is translated by itself.
std::shared_ptr<const Batch> Session::translatedByShape(const std::string& sql) {
    if (sql.find('\x01') != std::string::npos) return nullptr;
    const std::vector<Token> tokens = Tokenize(sql);
    const std::vector<size_t> positions = ValueLiterals(sql, tokens);
    std::vector<std::string> literals;
    std::string shape;
    shape.reserve(sql.size());
    size_t next = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (next < positions.size() && positions[next] == i && tokens[i].kind == Tok::String) {
            shape += StandIn(literals.size());
            literals.push_back(tokens[i].text);
        } else {
            shape += tokens[i].text;
        }
        if (next < positions.size() && positions[next] == i) ++next;
    }
    if (literals.empty()) return nullptr;

    const std::shared_ptr<const Batch>* known = shapes_.find(shape);
    if (!known) {
        std::shared_ptr<const Batch> batch;
        try {
            batch = translate(shape);
        } catch (const ProviderFailure&) {
            // The stand-ins were read (as dates, say): no shape.
        }
        std::string check;
        const bool stands = batch && batch->steps.size() == 1 && batch->steps[0].kind == SqlStep::Kind::Statement &&
                            !batch->steps[0].changesSchema && PutBack(batch->steps[0].sql, literals, check);
        known = &shapes_.keep(shape, stands ? batch : nullptr);
    }
    if (!*known) return nullptr;
    auto batch = std::make_shared<Batch>(**known);
    if (!PutBack((*known)->steps[0].sql, literals, batch->steps[0].sql)) return nullptr;
    return batch;
}

void Session::runSteps(const std::vector<SqlStep>& steps, const std::vector<vb::Variant>& params, BatchOutcome& out) {
    Provider& p = provider();
    auto values = [&](const SqlStep& step) {
        std::vector<vb::Variant> v;
        for (int ordinal : step.params) {
            if (ordinal < 0 || static_cast<size_t>(ordinal) >= params.size())
                throw ProviderFailure({MakeError(-2147217904, 0, "07002",
                                                 "No se han especificado valores para algunos de los parámetros requeridos.",
                                                 p.sourceName())});
            v.push_back(params[ordinal]);
        }
        return v;
    };
    for (const auto& step : steps) {
        switch (step.kind) {
        case SqlStep::Kind::Statement: {
            if (step.sql.empty()) break;
            StepResult r = p.run(step.sql, values(step));
            if (step.changesSchema) forgetSchema();
            if (r.hasRows) {
                if (!out.rows) out.rows = std::move(r.data);
            } else if (!step.changesSchema) {
                out.affected = (out.affected < 0 ? 0 : out.affected) + r.changes;
            }
            break;
        }
        case SqlStep::Kind::If:
            runSteps(truthy(p.run(step.sql, values(step))) ? step.thenSteps : step.elseSteps, params, out);
            break;
        case SqlStep::Kind::Begin:
            if (tranCount_ == 0) p.begin();
            ++tranCount_;
            break;
        case SqlStep::Kind::Commit:
            if (tranCount_ == 0)
                throw ProviderFailure({MakeError(vb::err::SyntaxError, 3902, "25000",
                                                 "The COMMIT TRANSACTION request has no corresponding BEGIN "
                                                 "TRANSACTION.",
                                                 p.sourceName())});
            if (tranCount_ == 1) p.commit();
            --tranCount_;
            break;
        case SqlStep::Kind::Rollback:
            if (tranCount_ == 0)
                throw ProviderFailure({MakeError(vb::err::SyntaxError, 3903, "25000",
                                                 "The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                                 "TRANSACTION.",
                                                 p.sourceName())});
            p.rollback();
            tranCount_ = 0;
            break;
        }
    }
}

long Session::beginTrans() {
    Provider& p = provider();
    return guarded([&] {
        if (tranCount_ > 0)
            throw ProviderFailure({MakeError(err::TransactionExists, 0, "",
                                             "Sólo puede haber una transacción activa en esta sesión.", p.sourceName())});
        p.begin();
        tranCount_ = 1;
        return 1L;
    });
}

void Session::commitTrans() {
    Provider& p = provider();
    guarded([&] {
        if (tranCount_ == 0)
            throw ProviderFailure({MakeError(err::NoTransaction, 0, "", vb::DescriptionOf(err::NoTransaction), p.sourceName())});
        p.commit();
        tranCount_ = 0;
    });
}

void Session::rollbackTrans() {
    Provider& p = provider();
    guarded([&] {
        if (tranCount_ == 0)
            throw ProviderFailure({MakeError(err::NoTransaction, 0, "", vb::DescriptionOf(err::NoTransaction), p.sourceName())});
        tranCount_ = 0;
        p.rollback();
    });
}

std::vector<ObjectInfo> Session::objects() {
    Provider& p = provider();
    if (!objects_) objects_ = guarded([&] { return p.objects(); });
    return *objects_;
}

bool Session::isView(const std::string& object) {
    for (const auto& o : objects())
        if (EqualNoCase(o.name, object)) return o.isView;
    return false;
}

const std::vector<TableColumn>& Session::columnsOf(const std::string& object) {
    Provider& p = provider();
    std::string key = Lower(object);
    auto it = columns_.find(key);
    if (it == columns_.end()) it = columns_.emplace(key, guarded([&] { return p.columns(object); })).first;
    return it->second;
}

const std::vector<std::string>& Session::keyColumnsOf(const std::string& object) {
    Provider& p = provider();
    std::string key = Lower(object);
    auto it = keys_.find(key);
    if (it == keys_.end()) it = keys_.emplace(key, guarded([&] { return p.keyColumns(object); })).first;
    return it->second;
}

PreparedStatement& Session::statement(const std::string& sql) {
    Provider& p = provider();
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(sql, guarded([&] { return p.prepare(sql); })).first;
    return *it->second;
}

const SchemaHints& Session::hints() {
    if (!hints_) {
        SchemaHints h;
        for (const auto& o : objects())
            for (const auto& c : columnsOf(o.name)) {
                ColumnMeta meta;
                if (!TypeFromDeclaration(c.declaredType, meta)) continue;
                if (IsTextType(meta.type)) h.textColumns.insert(Lower(c.name));
                else if (meta.type == adDBTimeStamp || meta.type == adDBDate || meta.type == adDate)
                    h.dateColumns.insert(Lower(c.name));
            }
        for (const auto& t : h.textColumns) h.dateColumns.erase(t);
        hints_ = std::move(h);
    }
    return *hints_;
}

void Session::forgetSchema() {
    translations_.clear();
    shapes_.clear();
    hints_.reset();
    objects_.reset();
    columns_.clear();
    keys_.clear();
}

}  // namespace ado::detail
