/*
 * Turns descriptions into the codes that articles refer to, and works out the code for a new
 * article. ElCodigo cleans the description and chooses a routine by table name; the routine
 * returns the code already stored, or derives the next one from a maximum and inserts a row for
 * it, except for sex, which is only mapped to a letter. CodigoArticuloNuevo starts from the
 * greatest numeric article code, lets BuscarCodigoLibre look for a gap when the next one is taken,
 * and then probes upwards. Database access goes through gDB(), and an empty text means that no
 * code was obtained.
 */
#include "articles/ElCodigo.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/Strings.h"
#include "runtime/Variant.h"
#include "startup/ArticleCodes.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace articulos {
namespace {

// Level names of a family branch are separated by character 255 (U+00FF).
constexpr std::string_view kSeparadorFamilia = "\xC3\xBF";
constexpr long kAnchoArticulo = 25;

std::string Limpia(const std::string& valor) {
    return suite::gUtil().QuitaCaracteres(valor, "'", "\"", ",");
}

// The greatest value of one column, read as the column "Maximo"; nothing when
// the statement returns no row, a Null variant when no row matches.
std::optional<vb::Variant> Maximo(std::string sql, const ValoresSQL& valores) {
    ado::Recordset rs;
    gDB().AbrirRecordsetParam(sql, valores, rs);
    // A recordset that did not open must not pass for an empty table: CodigoColorTalle and
    // CodigoArticuloNuevo would take the missing maximum as a reason to start numbering at 1.
    if (rs.State() == 0) throw vb::RuntimeError(3704, "No se pudo leer el maximo");
    if (rs.Bof() && rs.Eof()) return std::nullopt;
    return rs("Maximo").Value();
}

// A number read strictly: a maximum that is no number is an error.
double Numero(const std::string& texto) {
    return vb::Variant(vb::Trim(texto)).toDouble();
}

std::string TextoEntero(double valor) {
    char buffer[64];
    // This format writes neither decimals nor an exponent, so 1e6 becomes "1000000" and can be
    // used as a code.
    std::snprintf(buffer, sizeof buffer, "%.0f", valor);
    return buffer;
}

std::string Rellena(long long numero, size_t digitos) {
    std::string texto = std::to_string(numero);
    // Pads with zeros but never cuts: 7 with two digits gives "07", and 123 with two digits stays
    // "123".
    if (texto.size() < digitos) texto.insert(0, digitos - texto.size(), '0');
    return texto;
}

// Inserts one row; false (with the first database error shown) when the
// database refused it or stored nothing.
bool Inserta(std::string sql, const ValoresSQL& valores) {
    DB_Dll& db = gDB();
    // The error collection belongs to the shared connection, so it is emptied first; otherwise an
    // error from an earlier statement would be taken for a failure of this one.
    db.gCnn.Errors().Clear();
    long filas = 0;
    db.EjecutaConsultaSQLParam(sql, valores, &filas);
    if (db.gCnn.Errors().Count() > 0) {
        forms::MsgBox(db.gCnn.Errors()[0].Description(), forms::vbOKOnly, suite::App::Title());
        return false;
    }
    // No message is shown in this case: the statement ran without an error, but a count other than
    // one row is still reported as failure.
    return filas == 1;
}

// ---- Brands, rubros and units --------------------------------------------

// The candidate a prefix gives; empty when none.
std::string Sonda(const std::string& tabla, const std::string& columna, char prefijo) {
    // The table and column names have to be joined into the text because a parameter can only
    // stand for a value; the prefix is bound.
    auto maximo = Maximo("SELECT MAX(" + columna + ") AS Maximo FROM " + tabla + " WHERE LEFT(" + columna + ", 1) = ?",
                         {vb::Variant(std::string(1, prefijo))});
    if (!maximo) return {};
    const bool blanco = prefijo == ' ';
    const bool digito = prefijo >= '1' && prefijo <= '9';
    std::string candidato;
    // No code has this prefix yet. A digit opens its range at its thousand, '3' giving "3000", and
    // a letter starts at 1, 'B' giving "B1". The blank prefix is only continued, never started
    // here.
    if (maximo->isNull() || vb::TextOf(*maximo).empty()) {
        if (blanco) return {};
        candidato = digito ? std::string(1, prefijo) + "000" : std::string(1, prefijo) + "1";
    } else {
        const std::string texto = vb::TextOf(*maximo);
        if (blanco) {
            vb::Currency siguiente = suite::gUtil().ConvierteAMoneda(vb::Variant(texto)) + vb::Currency::fromLong(1);
            candidato = " " + vb::Trim(siguiente.toText());
        } else if (digito) {
            // The prefix is part of the number, so "3041" gives "3042". It can also run into the
            // next range, "3999" giving "4000", which AsignaCodigo4 discards.
            candidato = TextoEntero(Numero(texto) + 1);
        } else {
            // Only the part after the letter is counted: "B012" gives "B13", and Normaliza later
            // restores the zeros as "B013".
            candidato = std::string(1, prefijo) + TextoEntero(Numero(texto.substr(1)) + 1);
        }
    }
    // Codes have four characters, so a full range ends here: "B999" would give "B1000" and "9999"
    // would give "10000", and both count as no candidate.
    return candidato.size() > 4 ? std::string() : candidato;
}

// Keeps the prefix and rewrites the rest as three digits: "B1" becomes "B001" and " 42" becomes "
// 042". The candidate must not be empty, since substr(1) would throw.
std::string Normaliza(const std::string& candidato) {
    const double numero = vb::Val(std::string_view(candidato).substr(1));
    return candidato.substr(0, 1) + Rellena(static_cast<long long>(numero), 3);
}

std::string CodigoDeTabla(const std::string& tabla, const std::string& columna, const std::string& columnaInsert,
                          std::string& valor, bool formatea) {
    if (vb::Trim(valor).empty()) return {};
    ado::Recordset rs;
    // An existing row with this description wins, so asking twice for the same description gives
    // the stored code and adds no second row.
    if (gDB().ExisteEnTablaSTParam(tabla, vb::Variant(valor), "descripcion", &rs)) {
        return vb::TextOf(suite::gUtil().ValorCampo(rs(columna)));
    }
    std::string codigo = AsignaCodigo4(tabla, columna);
    if (codigo.empty()) return {};
    // The formatting has to come before the insertion, so that the code returned is the same text
    // that was handed to the database.
    if (formatea) codigo = suite::gUtil().FormatoCodigo(std::string_view(codigo), 4);
    if (!Inserta("INSERT INTO " + tabla + " (" + columnaInsert + ", descripcion) VALUES (?, ?)",
                 {vb::Variant(codigo), vb::Variant(valor)})) {
        return {};
    }
    return codigo;
}

// ---- Families ----------------------------------------------------------------

std::vector<std::string> Niveles(const std::string& rama) {
    std::vector<std::string> niveles;
    size_t desde = 0;
    while (true) {
        size_t utf8 = rama.find(kSeparadorFamilia, desde);
        size_t crudo = rama.find('\xFF', desde);
        // The separator may arrive as two UTF-8 bytes or as the single byte FF, which never occurs
        // in valid UTF-8. npos is the largest size_t, so the minimum picks the nearer one found,
        // or npos when neither is left.
        size_t corte = std::min(utf8, crudo);
        if (corte == std::string::npos) break;
        niveles.push_back(rama.substr(desde, corte - desde));
        desde = corte + (corte == utf8 ? kSeparadorFamilia.size() : 1);
    }
    // The text after the last separator is a level too, so the result has at least one element,
    // even for an empty branch. Empty levels are kept because CodigoFamilia derives the code
    // length from the position.
    niveles.push_back(rama.substr(desde));
    return niveles;
}

// Walks the branch from the top, finding or creating each level. A level adds two digits to its
// parent's code, as in "01", "0103", "010302", and the code of the last level handled is returned.
// valor is overwritten on the way and ends as the trimmed text of the last level visited.
std::string CodigoFamilia(const std::string& tabla, std::string& valor) {
    std::string codigo;
    std::string padre;
    const std::vector<std::string> niveles = Niveles(valor);
    for (size_t i = 0; i < niveles.size(); ++i) {
        valor = vb::Trim(niveles[i]);
        if (valor.empty()) continue;
        const size_t largo = 2 * (i + 1);
        const std::string conLargo = " AND LEN(LTRIM(RTRIM(idfamilia))) = " + std::to_string(largo);

        ado::Recordset rs;
        if (gDB().ExisteEnTablaSTParam(tabla, vb::Variant(""), "Descripcion", &rs, 8,
                                       " where Descripcion = ?" + conLargo, false, {vb::Variant(valor)})) {
            // The code found becomes the parent under which the next level is numbered.
            codigo = padre = vb::TextOf(suite::gUtil().ValorCampo(rs("IdFamilia")));
            continue;
        }
        std::string nuevo;
        if (!padre.empty()) {
            auto maximo = Maximo("SELECT MAX(Idfamilia) AS Maximo FROM " + tabla + " WHERE LEFT(idfamilia, " +
                                     std::to_string(padre.size()) + ") = ?" + conLargo,
                                 {vb::Variant(padre)});
            if (maximo) {
                if (maximo->isNull()) {
                    nuevo = padre + "01";
                } else {
                    // Takes what follows the parent's code: with parent "01" and maximum "0107"
                    // the rest is "07", and the new code is "0108". The min keeps substr from
                    // throwing when the trimmed maximum is shorter than the parent.
                    std::string resto = vb::Trim(vb::TextOf(*maximo)).substr(std::min(padre.size(),
                                                                                     vb::Trim(vb::TextOf(*maximo)).size()));
                    nuevo = padre + Rellena(static_cast<long long>(vb::Val(resto)) + 1, 2);
                }
            }
        } else {
            // Without a parent the whole code is the number: at the first level a maximum of "07"
            // gives "08", and a table with no code of that length gives "01".
            auto maximo = Maximo("SELECT MAX(Idfamilia) AS Maximo FROM " + tabla + " WHERE 1 = 1" + conLargo, {});
            if (maximo) {
                nuevo = maximo->isNull() ? Rellena(1, largo)
                                         : Rellena(static_cast<long long>(Numero(vb::TextOf(*maximo))) + 1, largo);
            }
        }
        // nuevo is still empty when the maximum query returned no row, and then nothing is
        // inserted. Levels added in earlier rounds are not undone here when a later one fails.
        codigo = padre = vb::Trim(nuevo);
        if (codigo.empty() ||
            !Inserta("INSERT INTO " + tabla + " (idfamilia, descripcion) VALUES (?, ?)",
                     {vb::Variant(codigo), vb::Variant(valor)})) {
            return {};
        }
    }
    return codigo;
}

// ---- Colours and sizes ---------------------------------------------------------

std::string CodigoColorTalle(const std::string& tabla, const std::string& raiz, bool nombreRecortado,
                             std::string& valor) {
    const std::string nombre = vb::Trim(valor);
    if (nombre.empty()) return {};
    {
        // In these configuration rows Valor holds the name of the colour or size and Descripcion
        // holds its code. raiz can be joined into the text because ElCodigo passes only fixed
        // prefixes.
        std::string sql = "SELECT Descripcion FROM TA_CONFIGURACION WHERE VALOR = ? AND CLAVE LIKE '" + raiz + "%'";
        ado::Recordset rs;
        gDB().AbrirRecordsetParam(sql, {vb::Variant(nombre)}, rs);
        if (rs.State() != 0 && !(rs.Bof() && rs.Eof())) return vb::TextOf(suite::gUtil().ValorCampo(rs("Descripcion")));
    }
    long long numero = 1;
    // This maximum compares texts, so it relies on the codes sharing one width, which
    // FormatoCodigo is asked for below. With no earlier code the numbering starts at 1.
    auto maximo = Maximo("SELECT MAX(DESCRIPCION) AS Maximo FROM TA_CONFIGURACION WHERE CLAVE LIKE ?",
                         {vb::Variant(tabla + "_ART_%")});
    if (maximo && !maximo->isNull() && !vb::TextOf(*maximo).empty()) {
        numero = static_cast<long long>(Numero(vb::TextOf(*maximo).substr(1))) + 1;
    }
    const std::string codigo = suite::gUtil().FormatoCodigo(std::string_view(std::to_string(numero)), 25);
    // The key joins the prefix and the trimmed name, such as "COLOR_ART_Rojo", which is what the
    // LIKE in the search above matches. nombreRecortado only decides whether Valor gets the
    // trimmed name or the text as received.
    if (!Inserta("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, Descripcion) VALUES ('DATOS', ?, ?, ?)",
                 {vb::Variant(raiz + nombre), vb::Variant(nombreRecortado ? nombre : valor), vb::Variant(codigo)})) {
        return {};
    }
    return codigo;
}

// Compares whole words after upper-casing, so "men" gives "M". An empty text counts as "F", and a
// word in none of the lists gives "U".
std::string LetraSexo(const std::string& valor) {
    const std::string palabra = vb::UCase(valor);
    for (const char* p : {"M", "MASCULINO", "MAN", "MEN"}) if (palabra == p) return "M";
    for (const char* p : {"F", "FEMENINO", "FEMALE", ""}) if (palabra == p) return "F";
    for (const char* p : {"D", "DERECHO", "DERECHA"}) if (palabra == p) return "D";
    for (const char* p : {"I", "IZQUIERDO", "IZQUIERDA"}) if (palabra == p) return "I";
    return "U";
}

}  // namespace

// Tries the prefixes in a fixed order, blank, '1' to '9', 'A' to 'Z', 'a' to 'z', and stops at the
// first that yields a candidate. The result is empty when none does.
std::string AsignaCodigo4(const std::string& tabla, const std::string& columna) {
    std::string candidato = Sonda(tabla, columna, ' ');
    for (char digito = '1'; digito <= '9' && candidato.empty(); ++digito) {
        candidato = Sonda(tabla, columna, digito);
        // A candidate that has left its range is dropped: "1999" leads to "2000", whose range is
        // judged by its own maximum in the next round.
        if (!candidato.empty() && candidato[0] != digito) candidato.clear();
    }
    for (const auto& [desde, hasta] : std::array<std::pair<char, char>, 2>{{{'A', 'Z'}, {'a', 'z'}}}) {
        for (char letra = desde; letra <= hasta && candidato.empty(); ++letra) candidato = Sonda(tabla, columna, letra);
    }
    return candidato.empty() ? std::string() : Normaliza(candidato);
}

// Valor is changed for the caller: it comes back cleaned and, for families, reduced to one level.
// The table name is matched without regard to case but goes into the SQL as it was given. An
// unknown table gives an empty code.
std::string ElCodigo(std::string& Tabla, std::string& Valor) {
    Valor = Limpia(Valor);
    const std::string tabla = vb::LCase(Tabla);
    if (tabla == "v_ta_tipoarticulo") return CodigoDeTabla(Tabla, "IdTipo", "idtipo", Valor, false);
    if (tabla == "v_ta_rubros") return CodigoDeTabla(Tabla, "IdRubro", "idrubro", Valor, true);
    if (tabla == "v_ta_unidad") return CodigoDeTabla(Tabla, "IdUnidad", "idUnidad", Valor, true);
    if (tabla == "v_ta_familias") return CodigoFamilia(Tabla, Valor);
    if (tabla == "color") return CodigoColorTalle(Tabla, "COLOR_ART_", false, Valor);
    if (tabla == "talle") return CodigoColorTalle(Tabla, "TALLE_ART_", true, Valor);
    if (tabla == "sexo") return LetraSexo(Valor);
    return {};
}

// ---- New article code ------------------------------------------------------------

namespace {

// Leaves out codes containing an 'e', because a text such as "1e5" could be read as the number
// 100000 and upset the numbering.
constexpr const char* kSinExponente = " AND CHARINDEX('e',IDARTIculo,1) = 0";

// Gives a code the width used for comparing it as text with IDARTICULO in the queries below.
std::string Derecha25(const std::string& codigo) {
    return suite::gUtil().FormatoCodigo(std::string_view(codigo), kAnchoArticulo);
}

// The number after `maximo`, with the zeros of a longer maximum ("0099" gives "0100").
std::string Siguiente(const std::string& maximo) {
    std::string candidato = TextoEntero(suite::gUtil().ConvierteADoble(vb::Variant(maximo)) + 1);
    const size_t largo = vb::Trim(maximo).size();
    // Zeros are added only to a result made of digits alone, so they cannot land in front of a
    // minus sign. A result that has grown, as from "99" to "100", needs none.
    if (largo > candidato.size() && candidato.find_first_not_of("0123456789") == std::string::npos) {
        candidato.insert(0, largo - candidato.size(), '0');
    }
    return candidato;
}

bool ExisteCodigo(const std::string& codigo) {
    return gDB().ExisteEnTablaParam("V_MA_ARTICULOS", vb::Variant(vb::Trim(codigo)), "IdArticulo");
}

// Asks the general article search for a yes or no and drops the other values it fills in. codigo
// is taken by value, so a change made to it during the search does not reach the caller.
bool IdentificaArticulo(std::string codigo) {
    ado::RecordsetPtr rs;
    bool porId = false;
    std::string descripcion, udBase, lote;
    double cantidad = 0;
    vb::Currency precio;
    int16_t aviso = 0;
    return ExisteArticulo(codigo, rs, true, porId, descripcion, "", udBase, "", cantidad, precio, lote, "", aviso);
}

// Treats no row, a Null and a blank text alike as no maximum, so callers have one case to test.
// The text itself is returned untrimmed.
std::optional<std::string> MaximoTexto(const std::string& sql, const ValoresSQL& valores) {
    auto maximo = Maximo(sql, valores);
    if (!maximo || maximo->isNull()) return std::nullopt;
    std::string texto = vb::TextOf(*maximo);
    if (vb::Trim(texto).empty()) return std::nullopt;
    return texto;
}

void Avisa(const std::function<void(const std::string&)>& destino, const std::string& texto) {
    // A notice without a receiver is skipped; calling an empty std::function would throw.
    if (destino) destino(texto);
}

}  // namespace

// Walks the blank-led codes above "1" in ascending order and proposes the number after the last
// one before a gap: rows 2, 3, 5 give 4. Without a gap it is the number after the last row. codigo
// keeps its incoming value when there are no rows or when the last one read is not numeric.
void BuscarCodigoLibre(std::string& codigo, const AvisosCodigoNuevo& avisos) {
    suite::ClsUtilidades& util = suite::gUtil();
    std::string anterior;
    try {
        std::string sql = "SELECT IDARTICULO FROM V_MA_ARTICULOS where idarticulo > ? and (left(idarticulo,1) = ' ') "
                          "ORDER BY IDARTICULO ASC";
        ado::Recordset rs;
        gDB().AbrirRecordsetParam(sql, {vb::Variant(Derecha25("1"))}, rs);
        while (rs.State() != 0 && !rs.Eof()) {
            forms::DoEvents();
            const std::string fila = vb::TextOf(util.ValorCampo(rs("IDARTICULO")));
            if (vb::IsNumeric(vb::Variant(fila))) {
                const vb::Currency esperado = util.ConvierteAMoneda(vb::Variant(anterior)) + vb::Currency::fromLong(1);
                if (util.ConvierteAMoneda(vb::Variant(fila)) != esperado) {
                    Avisa(avisos.MuestraCodigo, vb::Trim(esperado.toText()));
                    // The first row has no predecessor to be compared with, so it only sets the
                    // starting point and the scan goes on.
                    if (!anterior.empty()) break;
                }
            }
            anterior = fila;
            rs.MoveNext();
        }
    } catch (const vb::RuntimeError&) {
        // passed over: the code keeps what the scan found so far
    }
    if (!anterior.empty() && vb::IsNumeric(vb::Variant(anterior))) {
        codigo = vb::Trim((util.ConvierteAMoneda(vb::Variant(anterior)) + vb::Currency::fromLong(1)).toText());
    }
    try {
        // The gap is checked again with the general search. If that recognises the number, the
        // proposal becomes one more than the last code the database reports; an error on the way
        // leaves codigo as it was.
        if (!codigo.empty() && IdentificaArticulo(codigo)) {
            vb::Variant ultimo = gDB().BuscaUltimoCodigo("V_MA_ARTICULOS", "IDARTICULO", 8, "");
            codigo = vb::Trim((util.ConvierteAMoneda(ultimo) + vb::Currency::fromLong(1)).toText());
        }
    } catch (const vb::RuntimeError&) {
    }
}

std::string CodigoArticuloNuevo(const AvisosCodigoNuevo& avisos) {
    const std::string soloNumericos = " SUBSTRING(IDARTICULO,1,1) = ' '" + std::string(kSinExponente);
    std::string candidato = "1";
    if (auto maximo = MaximoTexto("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE" + soloNumericos, {})) {
        candidato = Siguiente(*maximo);
    }
    // The number after the maximum is normally free; the slower row-by-row search runs only when
    // it is taken.
    if (ExisteCodigo(candidato)) BuscarCodigoLibre(candidato, avisos);
    candidato = Derecha25(candidato);

    // Each round jumps past the greatest numeric code above the candidate. The loop ends with a
    // free code, or with an empty one when there is no greater code to count from or the next one
    // does not increase.
    while (!candidato.empty() && ExisteCodigo(candidato)) {
        auto maximo = MaximoTexto("SELECT MAX(IDARTICULO) AS MAXIMO FROM V_MA_ARTICULOS WHERE IDARTICULO > ? and" +
                                      soloNumericos,
                                  {vb::Variant(candidato)});
        if (!maximo) {
            candidato.clear();
            break;
        }
        std::string siguiente = Derecha25(Siguiente(*maximo));
        // A maximum that does not read as a greater number would probe forever.
        if (siguiente <= candidato) {
            candidato.clear();
            break;
        }
        candidato = siguiente;
        Avisa(avisos.MuestraProceso, "Buscando Codigo " + candidato);
        forms::DoEvents();
    }
    Avisa(avisos.MuestraCodigo, vb::Trim(candidato));

    // ExisteCodigo looked only at IdArticulo, so the general search has the last word. An empty
    // candidate goes straight to the message without a search.
    if (candidato.empty() || IdentificaArticulo(candidato)) {
        forms::MsgBox("Error al obtener el nuevo codigo " + candidato + "\r\nNo se pudo dar de alta automaticamente",
                      forms::vbCritical, "Atención");
        return {};
    }
    // The caller gets the code as Derecha25 formatted it, while MuestraCodigo received it trimmed.
    return candidato;
}

}  // namespace articulos
