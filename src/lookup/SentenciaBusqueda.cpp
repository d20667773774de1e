#include "lookup/SentenciaBusqueda.h"

#include "ado/Connection.h"
#include "ado/SqlTokens.h"

namespace {

using ado::detail::Tok;
using ado::detail::Token;

// Index of the next token after i that is not blank or a comment.
size_t Siguiente(const std::vector<Token>& tokens, size_t i) {
    ++i;
    while (i < tokens.size() && ado::detail::IsSpace(tokens[i])) ++i;
    return i;
}

// True when a quoted token ends with its own closing quote (a doubled quote
// stands for itself).
bool Cerrado(const std::string& texto, char cierre) {
    for (size_t i = 1; i < texto.size(); ++i) {
        if (texto[i] != cierre) continue;
        if (i + 1 < texto.size() && texto[i + 1] == cierre) {
            ++i;
            continue;
        }
        return i + 1 == texto.size();
    }
    return false;
}

// What closes the last token of a text when that token would run on over
// anything written after it: a line comment, a block comment, a literal or
// a quoted name left open.
std::string Cierre(const Token& t) {
    if (t.kind == Tok::Comment) {
        if (t.text.rfind("--", 0) == 0) return "\n";
        // One "*/" for each comment left open (they nest); after a "/" a
        // blank, or the "*" would open one more.
        const int abiertos = ado::detail::OpenComments(t.text);
        if (abiertos == 0) return {};
        std::string cierre = t.text.back() == '/' ? " " : "";
        for (int i = 0; i < abiertos; ++i) cierre += "*/";
        return cierre;
    }
    if (t.kind == Tok::String && !Cerrado(t.text, '\'')) return "'";
    if (t.kind == Tok::QuotedName) {
        const char cierre = t.text[0] == '[' ? ']' : t.text[0];
        if (!Cerrado(t.text, cierre)) return std::string(1, cierre);
    }
    return {};
}

}  // namespace

SentenciaBusqueda::SentenciaBusqueda(const std::string& sql) {
    const std::vector<Token> tokens = ado::detail::Tokenize(sql);
    size_t posicion = 0;
    size_t corte = sql.size();
    const Token* ultimo = nullptr;
    int nivel = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const size_t inicio = posicion;
        // A national literal keeps its N in the text but not in the token.
        if (t.kind == Tok::String && inicio < sql.size() && sql[inicio] != '\'') ++posicion;
        posicion += t.text.size();
        if (t.kind == Tok::LParen) ++nivel;
        if (t.kind == Tok::RParen && nivel > 0) --nivel;
        if (nivel == 0) {
            if (ado::detail::IsWord(t, "WHERE")) mFinWhere = posicion;
            if (ado::detail::IsWord(t, "ORDER") || ado::detail::IsWord(t, "GROUP")) {
                const size_t by = Siguiente(tokens, i);
                if (by < tokens.size() && ado::detail::IsWord(tokens[by], "BY")) {
                    corte = inicio;
                    break;
                }
            }
        }
        ultimo = &t;
    }
    mBase = sql.substr(0, corte);
    mCola = sql.substr(corte);
    if (ultimo) mCierre = Cierre(*ultimo);
}

void SentenciaBusqueda::Agrega(const std::string& columna, const std::string& patron) {
    mCondiciones.push_back(columna + " LIKE " + ado::TextLiteral(patron));
}

std::string SentenciaBusqueda::Texto() const {
    if (mCondiciones.empty()) return mBase + mCola;
    std::string texto;
    if (mFinWhere != std::string::npos)
        texto = mBase.substr(0, mFinWhere) + " (" + mBase.substr(mFinWhere) + mCierre + ")";
    else
        texto = mBase + mCierre;
    for (size_t i = 0; i < mCondiciones.size(); ++i) {
        texto += i == 0 && mFinWhere == std::string::npos ? " where " : " and ";
        texto += mCondiciones[i];
    }
    if (!mCola.empty()) texto += " " + mCola;
    return texto;
}
