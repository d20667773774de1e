/*
 * Adapts the text comparisons and the LIKE test of namespace ado to the callbacks SQLite expects,
 * and installs them on one connection. RegisterAll is the way in; from then on SQLite itself calls
 * the collation callbacks and Like with raw bytes or values, which are wrapped as string views.
 * The callbacks keep no state, so no user data or destructor is registered with them.
 */
#pragma once
// The server comparisons as SQLite objects, for the embedded provider
// (CollationSqlite.cpp, through sqlite3.h) and the loadable module
// (CollationModule.cpp, through sqlite3ext.h): include after either header,
// so each calls SQLite the way its side must.

#include <cstddef>
#include <string_view>

#include "ado/Collation.h"

namespace ado::registration {

inline int CollateCiAs(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareCiAs(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

inline int CollateCiAi(void*, int lengthA, const void* a, int lengthB, const void* b) {
    return CompareCiAi(std::string_view(static_cast<const char*>(a), static_cast<size_t>(lengthA)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(lengthB)));
}

// The text is fetched before the byte count because fetching it may convert the value to UTF-8,
// and the count must be that of the converted form. The view borrows SQLite's buffer, so it must
// not outlive the callback.
inline std::string_view TextOf(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

// like(pattern, text [, escape]): "text LIKE pattern [ESCAPE escape]".
inline void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
    // A NULL in any argument, the escape included, makes the result NULL rather than false.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
    std::string_view escape;
    if (argc == 3) {
        escape = TextOf(argv[2]);
        // The lead byte gives the length the character should have, and the whole escape must have
        // just that length: "ñ" (C3 B1) gives 2 and passes, "ab" gives 1 against 2 bytes and
        // raises the error.
        size_t first = 0;
        if (!escape.empty()) {
            const auto lead = static_cast<unsigned char>(escape[0]);
            first = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        }
        if (escape.empty() || first != escape.size())
            return sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
    }
    // No C++ exception may travel through SQLite's C frames, so whatever is thrown ends here and
    // is reported as out of memory.
    try {
        sqlite3_result_int(context, LikeCiAs(TextOf(argv[1]), TextOf(argv[0]), escape) ? 1 : 0);
    } catch (...) {
        sqlite3_result_error_nomem(context);
    }
}

inline int RegisterAll(sqlite3* db) {
    int rc = sqlite3_create_collation_v2(db, kCollationName, SQLITE_UTF8, nullptr, &CollateCiAs, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, kAccentInsensitiveCollationName, SQLITE_UTF8, nullptr, &CollateCiAi,
                                         nullptr);
    // SQLite tells functions apart by argument count as well as name, so LIKE with and without
    // ESCAPE are replaced separately. The first failure ends the loop and its code is returned.
    for (int args = 2; rc == SQLITE_OK && args <= 3; ++args)
        rc = sqlite3_create_function_v2(db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Like, nullptr,
                                        nullptr, nullptr);
    return rc;
}

}  // namespace ado::registration
