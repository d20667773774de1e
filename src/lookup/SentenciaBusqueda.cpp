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

}  // namespace

SentenciaBusqueda::SentenciaBusqueda(const std::string& sql) {
    const std::vector<Token> tokens = ado::detail::Tokenize(sql);
    size_t posicion = 0;
    size_t corte = sql.size();
    int nivel = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const size_t inicio = posicion;
        // A national literal keeps its N in the text but not in the token.
        if (t.kind == Tok::String && inicio < sql.size() && sql[inicio] != '\'') ++posicion;
        posicion += t.text.size();
        if (t.kind == Tok::LParen) ++nivel;
        if (t.kind == Tok::RParen && nivel > 0) --nivel;
        if (nivel != 0) continue;
        if (ado::detail::IsWord(t, "WHERE")) mBaseConWhere = true;
        if (ado::detail::IsWord(t, "ORDER") || ado::detail::IsWord(t, "GROUP")) {
            const size_t by = Siguiente(tokens, i);
            if (by < tokens.size() && ado::detail::IsWord(tokens[by], "BY")) {
                corte = inicio;
                break;
            }
        }
    }
    mBase = sql.substr(0, corte);
    mCola = sql.substr(corte);
}

void SentenciaBusqueda::Agrega(const std::string& columna, const std::string& patron) {
    mCondiciones.push_back(columna + " LIKE " + ado::TextLiteral(patron));
}

std::string SentenciaBusqueda::Texto() const {
    if (mCondiciones.empty()) return mBase + mCola;
    std::string texto = mBase;
    for (size_t i = 0; i < mCondiciones.size(); ++i) {
        texto += i == 0 && !mBaseConWhere ? " where " : " and ";
        texto += mCondiciones[i];
    }
    if (!mCola.empty()) texto += " " + mCola;
    return texto;
}
