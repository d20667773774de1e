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

// A text with nothing to run, or one that leaves a comment or a quoted text
// open, is refused whole before any of it runs: the engines would run the
// statements before the open one, or nothing at all, without a word.
void refuseUnrunnable(TextFault fault, const Provider& p) {
    const char* what = nullptr;
    switch (fault) {
    case TextFault::None: return;
    case TextFault::NoStatement: what = "Incorrect syntax: the text holds no statement."; break;
    case TextFault::OpenComment: what = "Incorrect syntax: a comment is not closed."; break;
    case TextFault::OpenQuote: what = "Incorrect syntax: a quotation mark is not closed."; break;
    }
    throw ProviderFailure({MakeError(vb::err::SyntaxError, native::Syntax, "42000", what, p.sourceName())});
}

}  // namespace

Session::~Session() {
    onTransactionEnd_.clear();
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
    const bool hadTransaction = tranCount_ > 0;
    try {
        if (hadTransaction) p->rollback();
    } catch (const ProviderFailure&) {
    }
    tranCount_ = 0;
    if (hadTransaction) transactionEnded(false);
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
        // No engine reads a text past a NUL: what ran would not be what was
        // written (a damaged file's text), so none of it runs.
        if (sql.find('\0') != std::string::npos)
            throw ProviderFailure({MakeError(vb::err::SyntaxError, native::Syntax, "42000",
                                             "Incorrect syntax: the statement holds a NUL character.", p.sourceName())});
        std::shared_ptr<const Batch> known;
        if (const auto* kept = translations_.find(sql)) known = *kept;
        // A text kept translated passed this look when it was translated;
        // another one is read once for its faults and its skeleton.
        const bool scanned = !known;
        if (scanned) refuseUnrunnable(FaultAndSkeleton(sql, skeleton_, literals_), p);
        const long generation = schemaGeneration_;
        checkSchema();
        if (generation != schemaGeneration_) known.reset();
        // Held here: a step that changes the schema drops the cached translations.
        std::vector<vb::Variant> texts;
        const std::shared_ptr<const Batch> batch = translated(sql, params.size(), texts, std::move(known), scanned);
        for (const auto& db : batch->otherDatabases) p.attachDatabase(db);
        BatchOutcome out;
        if (texts.empty()) {
            runSteps(batch->steps, params, out);
        } else {
            std::vector<vb::Variant> values;
            values.reserve(params.size() + texts.size());
            values.insert(values.end(), params.begin(), params.end());
            values.insert(values.end(), std::make_move_iterator(texts.begin()), std::make_move_iterator(texts.end()));
            runSteps(batch->steps, values, out);
        }
        return out;
    });
}

std::shared_ptr<const Batch> Session::translated(const std::string& sql, size_t values,
                                                 std::vector<vb::Variant>& texts, std::shared_ptr<const Batch> known,
                                                 bool scanned) {
    texts.clear();
    if (known) return known;
    if (auto batch = translatedByShape(sql, values, texts, scanned)) return batch;
    texts.clear();
    return translations_.keep(sql, translate(sql));
}

std::shared_ptr<const Batch> Session::translate(const std::string& sql, bool compile) {
    Provider& p = provider();
    static const SchemaHints noHints;
    const Dialect& dialect = p.dialect();
    std::shared_ptr<const Batch> batch;
    try {
        batch = std::make_shared<const Batch>(dialect.Translate(sql, dialect.UsesHints() ? hints() : noHints, p.database()));
    } catch (const RefusedBatch& refused) {
        throw ProviderFailure({ServerError(refused.native(), refused.what(), refused.sqlState(), p.sourceName())});
    }
    // The server compiles a batch whole before it runs any of it: a step
    // that does not compile refuses them all, before the first one runs. Its
    // other databases are attached first, so that their names are judged.
    // A batch of one statement reports its fault as that statement runs. A
    // translation kept for its text is not compiled again.
    const std::vector<SqlStep>& steps = batch->steps;
    if (compile && (steps.size() > 1 || (steps.size() == 1 && steps[0].kind != SqlStep::Kind::Statement))) {
        for (const auto& db : batch->otherDatabases) p.attachDatabase(db);
        p.checkBatch(steps);
    }
    return batch;
}

namespace {

// A text literal of a shape stands in for the statement's n-th text.
std::string StandIn(size_t n) { return "'\x01" + std::to_string(n) + "\x01'"; }

// The n of a stand-in, or -1.
long StandInNumber(const Token& t) {
    const std::string& s = t.text;
    if (t.kind != Tok::String || s.size() < 5 || s.compare(0, 2, "'\x01") != 0 || s.compare(s.size() - 2, 2, "\x01'") != 0)
        return -1;
    long n = 0;
    for (size_t i = 2; i + 2 < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// The translated shape as the engine runs it: each stand-in a placeholder
// whose value follows the caller's ones (placeholders of them first). Null
// unless the translation is one statement that has every stand-in once,
// as it was written.
std::shared_ptr<const Batch> ShapeRun(const std::shared_ptr<const Batch>& translated, size_t values, size_t texts) {
    if (!translated || translated->steps.size() != 1) return nullptr;
    const SqlStep& step = translated->steps[0];
    if (step.kind != SqlStep::Kind::Statement || step.changesSchema) return nullptr;
    auto batch = std::make_shared<Batch>(*translated);
    SqlStep& run = batch->steps[0];
    run.sql.clear();
    run.params.clear();
    std::vector<int> seen(texts, 0);
    size_t next = 0;
    for (const Token& t : Tokenize(step.sql)) {
        const long n = StandInNumber(t);
        if (n >= 0) {
            if (static_cast<size_t>(n) >= texts || seen[n]++) return nullptr;
            run.sql += "?";
            run.params.push_back(static_cast<int>(values + n));
            continue;
        }
        if (t.kind == Tok::Param) {
            if (next >= step.params.size()) return nullptr;
            run.params.push_back(step.params[next++]);
        }
        run.sql += t.text;
    }
    for (int s : seen)
        if (s != 1) return nullptr;
    if (next != step.params.size()) return nullptr;
    return batch;
}

}  // namespace

// Statements that differ only in the texts they compare or assign (a row's
// key, say) share one translation: the texts are swapped for stand-ins, the
// shape is translated once, and each statement runs it with its own texts
// as bound values. Only where the translation passes the stand-ins through
// as they are: a text it reads (a date, next to a date column) gives no
// shape, and the statement is translated by itself. Engines that run the
// program's text as it is get it as it is.
std::shared_ptr<const Batch> Session::translatedByShape(const std::string& sql, size_t values,
                                                        std::vector<vb::Variant>& texts, bool scanned) {
    if (!provider().dialect().UsesHints() || sql.find('\x01') != std::string::npos) return nullptr;
    // A text without string literals has no text to take.
    if (scanned ? literals_.empty() : !Skeleton(sql, skeleton_, literals_)) return nullptr;
    const auto literalAt = [&](size_t k) { return std::string_view(sql).substr(literals_[k].first, literals_[k].second); };
    if (const Skeletal* seen = skeletons_.find(skeleton_); seen && seen->values == values) {
        // The literals that stay in the shape are the ones it was made with.
        bool same = true;
        size_t t = 0, j = 0;
        for (size_t k = 0; same && k < literals_.size(); ++k) {
            if (t < seen->taken.size() && seen->taken[t] == k) ++t;
            else same = j < seen->kept.size() && literalAt(k) == seen->kept[j++];
        }
        if (same && t == seen->taken.size() && j == seen->kept.size()) {
            if (!seen->batch) return nullptr;
            for (const size_t k : seen->taken) texts.emplace_back(StringValue(TokenView{Tok::String, literalAt(k)}));
            return seen->batch;
        }
    }
    const std::string skeleton = skeleton_;
    Skeletal skeletal{values, {}, {}, nullptr};
    const auto remember = [&](std::shared_ptr<const Batch> batch) {
        for (size_t k = 0, t = 0; k < literals_.size(); ++k) {
            if (t < skeletal.taken.size() && skeletal.taken[t] == k) ++t;
            else skeletal.kept.emplace_back(literalAt(k));
        }
        skeletal.batch = batch;
        skeletons_.keep(skeleton, std::move(skeletal));
        return batch;
    };
    std::vector<TokenView>& tokens = scanned_;
    TokenizeViews(sql, tokens);
    const std::vector<size_t> positions = ValueLiterals(sql, tokens);
    if (positions.empty()) return remember(nullptr);
    size_t placeholders = 0;
    std::string& shape = shape_;
    shape.clear();
    shape.reserve(sql.size());
    size_t next = 0;
    size_t copied = 0;   // sql before this offset is in shape
    size_t at = 0;       // offset of the token
    size_t literal = 0;  // string literals before the token
    for (size_t i = 0; i < tokens.size(); at += tokens[i].text.size(), ++i) {
        const TokenView& t = tokens[i];
        if (t.kind == Tok::Param) ++placeholders;
        if (next < positions.size() && positions[next] == i) {
            ++next;
            if (t.kind == Tok::String) {
                shape.append(sql, copied, at - copied);
                shape += StandIn(texts.size());
                copied = at + t.text.size();
                texts.emplace_back(StringValue(t));
                skeletal.taken.push_back(literal);
            }
        }
        if (t.kind == Tok::String) ++literal;
    }
    shape.append(sql, copied, std::string::npos);
    // Too few or too many values: the statement by itself reports it.
    if (texts.empty() || placeholders != values) return remember(nullptr);

    const std::shared_ptr<const Batch>* known = shapes_.find(shape);
    if (!known) {
        std::shared_ptr<const Batch> batch;
        try {
            // A shape serves one statement only, which is not compiled ahead.
            batch = translate(shape, false);
        } catch (const ProviderFailure&) {
            // The stand-ins were read (as dates, say): no shape.
        }
        known = &shapes_.keep(shape, ShapeRun(batch, values, texts.size()));
    }
    return remember(*known);
}

void Session::runSteps(const std::vector<SqlStep>& steps, const std::vector<vb::Variant>& params, BatchOutcome& out) {
    Provider& p = provider();
    // A step's values in the order of its placeholders: the batch's own when
    // it takes them all as they come.
    std::vector<vb::Variant> picked;
    auto values = [&](const SqlStep& step) -> const std::vector<vb::Variant>& {
        bool inOrder = step.params.size() == params.size();
        for (size_t i = 0; inOrder && i < step.params.size(); ++i) inOrder = step.params[i] == static_cast<int>(i);
        if (inOrder) return params;
        picked.clear();
        for (int ordinal : step.params) {
            if (ordinal < 0 || static_cast<size_t>(ordinal) >= params.size())
                throw ProviderFailure({MakeError(-2147217904, 0, "07002",
                                                 "No se han especificado valores para algunos de los parámetros requeridos.",
                                                 p.sourceName())});
            picked.push_back(params[ordinal]);
        }
        return picked;
    };
    for (const auto& step : steps) {
        switch (step.kind) {
        case SqlStep::Kind::Statement: {
            if (step.sql.empty()) break;
            StepResult r = p.run(step.sql, values(step));
            // The transaction holds its lock once a statement of it ran;
            // until then each batch checks the schema again.
            uncheckedTransaction_ = false;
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
            if (tranCount_ == 0) {
                p.begin();
                uncheckedTransaction_ = true;
            }
            ++tranCount_;
            break;
        case SqlStep::Kind::Commit:
            if (tranCount_ == 0)
                throw ProviderFailure({MakeError(vb::err::SyntaxError, 3902, "25000",
                                                 "The COMMIT TRANSACTION request has no corresponding BEGIN "
                                                 "TRANSACTION.",
                                                 p.sourceName())});
            if (tranCount_ == 1) p.commit();
            if (--tranCount_ == 0) transactionEnded(true);
            break;
        case SqlStep::Kind::Rollback:
            if (tranCount_ == 0)
                throw ProviderFailure({MakeError(vb::err::SyntaxError, 3903, "25000",
                                                 "The ROLLBACK TRANSACTION request has no corresponding BEGIN "
                                                 "TRANSACTION.",
                                                 p.sourceName())});
            tranCount_ = 0;
            rollbackEnding(p);
            break;
        }
    }
}

long Session::beginTrans(bool forWriting) {
    Provider& p = provider();
    return guarded([&] {
        if (tranCount_ > 0)
            throw ProviderFailure({MakeError(err::TransactionExists, 0, "",
                                             "Sólo puede haber una transacción activa en esta sesión.", p.sourceName())});
        bool locked = false;
        if (forWriting) locked = p.beginForWriting();
        else p.begin();
        if (locked) {
            // However long the engine waited for the write lock, the look
            // after it is exact.
            try {
                checkSchema();
            } catch (...) {
                try {
                    p.rollback();
                } catch (const ProviderFailure&) {
                }
                throw;
            }
        }
        uncheckedTransaction_ = !locked;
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
    transactionEnded(true);
}

void Session::rollbackTrans() {
    Provider& p = provider();
    guarded([&] {
        if (tranCount_ == 0)
            throw ProviderFailure({MakeError(err::NoTransaction, 0, "", vb::DescriptionOf(err::NoTransaction), p.sourceName())});
        tranCount_ = 0;
        rollbackEnding(p);
    });
}

void Session::rollbackEnding(Provider& p) {
    try {
        p.rollback();
    } catch (...) {
        transactionEnded(false);
        throw;
    }
    transactionEnded(false);
}

void Session::whenTransactionEnds(std::function<void(bool committed)> action) {
    if (tranCount_ > 0) onTransactionEnd_.push_back(std::move(action));
    else action(true);
}

void Session::transactionEnded(bool committed) {
    std::vector<std::function<void(bool committed)>> actions;
    actions.swap(onTransactionEnd_);
    for (auto& action : actions) action(committed);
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

void Session::checkSchema() {
    if (tranCount_ > 0 && !uncheckedTransaction_) return;
    std::optional<int64_t> version = guarded([&] { return provider().schemaVersion(); });
    if (version == schemaVersion_) return;
    forgetSchema();
    schemaVersion_ = version;
}

void Session::forgetSchema() {
    ++schemaGeneration_;
    schemaVersion_.reset();
    translations_.clear();
    shapes_.clear();
    skeletons_.clear();
    hints_.reset();
    objects_.reset();
    columns_.clear();
    keys_.clear();
}

}  // namespace ado::detail
