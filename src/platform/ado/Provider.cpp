/*
 * Holds what the providers share: building errors, choosing a provider and keeping column lists.
 * ServerError() sorts a server's number and SQL state into the error numbers the program knows,
 * and passes lost links to LostConnectionError(). MakeProvider() picks the provider for a data
 * source and may wrap it for fault injection. Columns shares one list among its copies, splits it
 * off when one of them is edited, and finds names without regard to case through an index built at
 * the first lookup.
 */
#include <cstring>

#include "ado/FaultInjection.h"
#include "ado/Provider.h"
#include "ado/SqlTokens.h"
#include "ado/Types.h"
#include "runtime/Errors.h"

namespace ado::detail {

Error ServerError(long native, std::string description, std::string sqlState, const std::string& source) {
    // The server's own state and text win; the ones given here fill in where it sent none. The
    // native number is kept in either case.
    auto make = [&](long number, const char* state, const char* text) {
        return MakeError(number, native, sqlState.empty() ? state : sqlState, description.empty() ? text : description,
                         source);
    };
    // A connection state decides before the number does, so it counts even with a number listed
    // below.
    if (sqlState.rfind("08", 0) == 0) return LostConnectionError(source);
    switch (native) {
    case native::DuplicateKey:
    case 2601:
        return make(vb::err::IntegrityViolation, "23000", "Violation of PRIMARY KEY constraint. Cannot insert duplicate key.");
    case native::ForeignKey:
        return make(vb::err::IntegrityViolation, "23000", "The statement conflicted with a constraint.");
    case native::NullNotAllowed:
        return make(vb::err::IntegrityViolation, "23000",
                    "Cannot insert the value NULL into column; column does not allow nulls.");
    case native::Truncation:
        return make(err::DataOverflow, "22001", "String or binary data would be truncated.");
    case native::NetworkError:
    case 10054:
    case 10053:
    case 233:
        return LostConnectionError(source);
    case native::DateConversion:
        return make(err::CantConvertValue, "22007", "Conversion failed when converting date and/or time from character string.");
    case native::InvalidObject:
        return make(vb::err::MissingObject, "42S02", "Invalid object name.");
    case native::LockTimeout:
        return make(err::Timeout, "HYT00", "Lock request time out period exceeded.");
    case native::CannotOpenDatabase:
    case 18456:
    case native::ServerNotFound:
        return make(vb::err::Unspecified, "42000", "Cannot open the database requested by the login.");
    default:
        // Numbers not listed are sorted by state: 23505 falls under class 23, becomes an integrity
        // violation and keeps its own state. What is left counts as a syntax error.
        if (sqlState == "HYT00" || sqlState == "HYT01") return make(err::Timeout, "HYT00", "Query timeout expired.");
        if (sqlState.rfind("23", 0) == 0) return make(vb::err::IntegrityViolation, "23000", "Integrity violation.");
        return make(vb::err::SyntaxError, "42000", "The server refused the statement.");
    }
}

Error MakeError(long number, long native, std::string sqlState, std::string description, std::string source) {
    return Error(number, std::move(description), std::move(sqlState), native, std::move(source));
}

void Fail(long number, long native, std::string sqlState, std::string description, std::string source) {
    throw ProviderFailure({MakeError(number, native, std::move(sqlState), std::move(description), std::move(source))});
}

Error LostConnectionError(const std::string& source) {
    return MakeError(vb::err::Unspecified, native::NetworkError, "08S01",
                     "[DBNETLIB][ConnectionWrite (send()).]Error general de red. Consulte la documentación de la red.",
                     source);
}

std::unique_ptr<Provider> MakeProvider(const DataSource& source, const std::string& server) {
    std::unique_ptr<Provider> p;
    DateOrder order = source.dateOrder == "mdy" ? DateOrder::MDY : source.dateOrder == "ymd" ? DateOrder::YMD : DateOrder::DMY;
    if (source.IsOdbc()) p = MakeOdbcProvider(source);
    else p = MakeSqliteProvider(order);
    // Faults registered for this server name wrap whichever provider was chosen; with none, the
    // provider goes out bare.
    if (auto faults = FaultInjector::Find(server)) p = MakeFaultProvider(std::move(p), faults);
    return p;
}

}  // namespace ado::detail

namespace ado::detail {

Columns::Columns(std::vector<ColumnMeta> columns) : shared_(std::make_shared<Shared>()) {
    shared_->list = std::move(columns);
}

const std::vector<ColumnMeta>& Columns::list() const {
    // A Columns without a list answers with one lasting empty vector, so the returned reference
    // stays valid.
    static const std::vector<ColumnMeta> none;
    return shared_ ? shared_->list : none;
}

ColumnMeta& Columns::edit(size_t i) {
    // Copies the list first when other Columns share it, so they do not see the change. The index
    // is dropped because the caller may rename the column. There must be a list, and i must lie
    // within it.
    if (shared_.use_count() > 1) shared_ = std::make_shared<Shared>(Shared{shared_->list, std::nullopt});
    shared_->byName.reset();
    return shared_->list[i];
}

// ASCII letters differ from their other case by the bit 0x20 alone: names
// equal but for case hash alike with that bit set in every byte.
size_t Columns::NoCaseHash::operator()(std::string_view name) const noexcept {
    constexpr uint64_t kFold = 0x2020202020202020ull, kMix = 0x9E3779B97F4A7C15ull;
    uint64_t h = name.size();
    size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        // Takes eight bytes at a time: a name of 12 bytes gives one full word here and a tail of 4
        // below, padded with zeros.
        uint64_t w;
        std::memcpy(&w, name.data() + i, 8);
        h = (h ^ (w | kFold)) * kMix;
        h ^= h >> 29;
    }
    uint64_t w = 0;
    std::memcpy(&w, name.data() + i, name.size() - i);
    h = (h ^ (w | kFold)) * kMix;
    return static_cast<size_t>(h ^ (h >> 32));
}

bool Columns::NoCaseEqual::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        const unsigned char lx = x | 0x20;
        // Setting the bit also makes '[' and '{' alike, so the result must be a letter: both give
        // '{', which lies beyond 'z', and the names differ.
        if (lx != (y | 0x20) || lx < 'a' || lx > 'z') return false;
    }
    return true;
}

long Columns::indexOf(std::string_view name) const {
    if (!shared_) return -1;
    auto& byName = shared_->byName;
    // Built at the first lookup and again after an edit(). Of two names equal but for case, the
    // first column is the one found.
    if (!byName) {
        byName.emplace();
        byName->reserve(shared_->list.size());
        for (size_t i = 0; i < shared_->list.size(); ++i)
            byName->emplace(shared_->list[i].name, static_cast<long>(i));   // a later equal name stays out
    }
    const auto it = byName->find(name);
    return it == byName->end() ? -1 : it->second;
}

}  // namespace ado::detail
