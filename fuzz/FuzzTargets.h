#pragma once
// The fuzz targets: each reads one input of outside data the way the
// program would and checks what must hold for any input. A broken property
// throws std::logic_error; an error the input deserves (a run-time error, a
// refused statement) is the expected answer and is swallowed.
//
// Each target is built twice: as a libFuzzer program (FuzzMain.cpp, with
// VAR_FUZZ on a Clang build) and inside the regular tests, which replay
// every file of corpus/<name>/ and crashes/<name>/ through it.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace fuzz {

using Entry = int (*)(const uint8_t* data, size_t size);

int SqliteDialect(const uint8_t* data, size_t size);      // SQL Server text -> SQLite steps
int OracleTranslation(const uint8_t* data, size_t size);  // statement translation and batch splitting
int RuntimeText(const uint8_t* data, size_t size);        // numbers, currency, dates, pictures, Like
int IniFile(const uint8_t* data, size_t size);            // the suite's settings files
int ConnectionString(const uint8_t* data, size_t size);   // connection strings, read back after writing
int QueryMasks(const uint8_t* data, size_t size);         // records of the lookup mask file
int JsonReader(const uint8_t* data, size_t size);         // web-service answers and scripts as JSON
int ConnectionTransactions(const uint8_t* data, size_t size);   // a connection's transactions and statements

struct Target {
    const char* name;   // the folder of its corpus
    Entry run;
};

inline constexpr Target kTargets[] = {
    {"sqlite_dialect", SqliteDialect}, {"oracle_translation", OracleTranslation},
    {"runtime_text", RuntimeText},     {"ini_file", IniFile},
    {"connection_string", ConnectionString}, {"query_masks", QueryMasks},
    {"json_reader", JsonReader},       {"connection_transactions", ConnectionTransactions},
};

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at its first line breaks: parts before, the rest after.
inline std::string_view TakeLine(std::string_view& rest) {
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return line;
}

[[noreturn]] inline void Broken(const std::string& what) { throw std::logic_error(what); }

}  // namespace fuzz
