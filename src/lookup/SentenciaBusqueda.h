#pragma once
// The statement of a lookup window kept in parts: the caller's statement
// without its ordering tail, the search conditions added by the operator,
// and the tail (ORDER BY, or GROUP BY and what follows it). The text is
// built from the parts every time, so what the operator searched for never
// becomes part of the statement that the next search splits.

#include <string>
#include <vector>

class SentenciaBusqueda {
public:
    SentenciaBusqueda() = default;
    // Splits the caller's statement once: the tail starts at its first
    // GROUP BY or ORDER BY outside literals, names, comments and brackets.
    explicit SentenciaBusqueda(const std::string& sql);

    const std::string& Base() const { return mBase; }
    const std::string& Cola() const { return mCola; }
    bool TieneCondiciones() const { return !mCondiciones.empty(); }

    // Adds "columna LIKE 'patron'"; the pattern enters only as a text literal.
    void Agrega(const std::string& columna, const std::string& patron);
    // Back to the caller's statement.
    void Limpia() { mCondiciones.clear(); }

    // The base, the conditions (joined by " and ") and the tail. When the
    // base has a WHERE of its own, its condition is enclosed in brackets and
    // the search's follow with " and ", so they narrow exactly its rows;
    // otherwise they follow " where ". A comment, literal or quoted name
    // left open at the end of the base is closed first, so it cannot take
    // in what follows.
    std::string Texto() const;

private:
    std::string mBase;
    std::string mCola;
    size_t mFinWhere = std::string::npos;   // just past the base's last WHERE outside brackets
    std::string mCierre;                     // closes what the base leaves open
    std::vector<std::string> mCondiciones;
};
