// Single-row lookups: ExisteEnTabla, ExisteEnTablaST, DatosTabla and the
// aggregate lookups BuscaUltimoCodigo, BuscaMaximo and BuscaMinimo.

#include <optional>
#include <string>
#include <variant>

#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"

using dbdll::CodigoTipo;
using dbdll::Contiene;

namespace {

// The number an aggregate holds: a number as it is, a text by its leading
// number (never through the workstation's format).
double NumeroDe(const vb::Variant& v) {
    // A true number skips the text step. Text goes through Val, so "12A" counts as 12.
    if (!v.isText() && !v.isNull() && v.isNumeric()) return v.toDouble();
    return vb::Val(vb::TextOf(v));
}

// Title of the message box that both lookup error handlers show.
constexpr const char* kRutinaBusqueda = "Aviso al Operador";

// How a key value enters a statement: as a literal written into the text,
// or bound to a "?" placeholder.
struct Clave {
    std::string texto;                 // what follows the column: " ='x'", " = 12", " = ?"
    std::optional<vb::Variant> valor;  // the bound value, for the placeholder forms
};

// The date a value holds: a date, or text that reads as one.
std::optional<vb::DateTime> FechaDe(const vb::Variant& valor) {
    // A real date is taken as it is, so only other values take the detour through text.
    if (const auto* fecha = std::get_if<vb::DateTime>(&valor.raw())) return *fecha;
    // The reading follows the current locale, so "03/04/2024" can be 3 April or 4 March. An empty
    // result means no date was read, and the callers then fall back to the value they were given.
    return vb::ReadDateText(vb::Trim(vb::TextOf(valor)), vb::Locale::current());
}

// The rows of Condicion go after the key; " WHERE " is added unless the
// condition holds one.
std::string UneCondicion(const std::string& Condicion) {
    // "A=1" becomes " WHERE A=1", while " INNER JOIN T ON T.A=B WHERE C=1" only gets a blank in
    // front. The search text has a blank on both sides, so a condition that brings its own WHERE
    // needs both blanks.
    return (Contiene(Condicion, " WHERE ") ? " " : " WHERE ") + Condicion;
}

}  // namespace

// ---- ExisteEnTabla / ExisteEnTablaST ---------------------------------------

bool DB_Dll::ExisteEnTabla(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                           ado::Recordset* LRCS, const vb::Variant& Tipodato, const std::string& Condicion,
                           bool SoloLectura) {
    // The false asks for the trimmed, one-row form, and the null list makes the core write the key
    // into the statement instead of binding it.
    return ExisteEnTablaCore(false, Tabla, vb::Variant(ValorBuscado), Campo, LRCS, Tipodato, Condicion, SoloLectura,
                             nullptr);
}

// Same lookup as ExisteEnTabla, but the caller picks the select list, which matters when it goes
// on to read fields from LRCS.
bool DB_Dll::ExisteEnTablaColumnas(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                                   ado::Recordset* LRCS, const vb::Variant& Tipodato, const std::string& Condicion,
                                   bool SoloLectura, const std::string& Columnas) {
    return ExisteEnTablaCore(false, Tabla, vb::Variant(ValorBuscado), Campo, LRCS, Tipodato, Condicion, SoloLectura,
                             nullptr, Columnas);
}

// Untrimmed variant: key and column are compared as they stand, without a row limit, and the read
// goes through the connection of gDB() instead of this object's own.
bool DB_Dll::ExisteEnTablaST(const std::string& Tabla, const std::string& ValorBuscado, const std::string& Campo,
                             ado::Recordset* LRCS, const vb::Variant& Tipodato, const std::string& Condicion,
                             bool SoloLectura) {
    return ExisteEnTablaCore(true, Tabla, vb::Variant(ValorBuscado), Campo, LRCS, Tipodato, Condicion, SoloLectura,
                             nullptr);
}

// Bound variant: the key keeps its own type on the way to the core, and "?" marks inside Condicion
// take their values from ValoresCondicion in order.
bool DB_Dll::ExisteEnTablaParam(const std::string& Tabla, const vb::Variant& ValorBuscado, const std::string& Campo,
                                ado::Recordset* LRCS, const vb::Variant& Tipodato, const std::string& Condicion,
                                bool SoloLectura, const ValoresSQL& ValoresCondicion) {
    return ExisteEnTablaCore(false, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura,
                             &ValoresCondicion);
}

bool DB_Dll::ExisteEnTablaSTParam(const std::string& Tabla, const vb::Variant& ValorBuscado,
                                  const std::string& Campo, ado::Recordset* LRCS, const vb::Variant& Tipodato,
                                  const std::string& Condicion, bool SoloLectura,
                                  const ValoresSQL& ValoresCondicion) {
    // Passing the address of the list, even of an empty one, is what switches the core to
    // placeholders.
    return ExisteEnTablaCore(true, Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura,
                             &ValoresCondicion);
}

// Shared body of the ExisteEnTabla family. It builds the statement, opens it on a private
// recordset or on the caller's, and answers whether a row came back. With a null LRCS nothing but
// that answer leaves the method; otherwise the rows stay open for the caller.
bool DB_Dll::ExisteEnTablaCore(bool sinTrim, const std::string& Tabla, const vb::Variant& ValorBuscado,
                               const std::string& Campo, ado::Recordset* LRCS, const vb::Variant& Tipodato,
                               const std::string& Condicion, bool SoloLectura, const ValoresSQL* ValoresCondicion,
                               const std::string& Columnas) {
    const bool enlazado = ValoresCondicion != nullptr;
    const std::string valor = vb::TextOf(ValorBuscado);
    ValoresSQL valores;
    std::string sentencia;
    // Campo, ValorBuscado and Tipodato count only while Condicion is empty. A condition replaces
    // the key comparison instead of narrowing it, so it has to name the key itself if the key
    // matters.
    if (Condicion.empty()) {
        const long tipo = CodigoTipo(Tipodato);
        const std::string inicio = sinTrim ? "SELECT " + Columnas + " FROM " + Tabla + " with(nolock)   WHERE " + Campo
                                           : "SELECT TOP 1 " + Columnas + " FROM " + Tabla + " with(nolock)  WHERE " + Campo;
        // For text, the trimmed form strips blanks from both the column and the key, so " A1 "
        // finds a stored "A1  ". Trimming one side only would miss such rows. The untrimmed form
        // leaves both sides alone.
        if (tipo == 8) {
            const std::string clave = sinTrim ? valor : vb::Trim(valor);
            sentencia = sinTrim ? inicio
                                : "SELECT TOP 1  " + Columnas + " FROM " + Tabla + " with(nolock)  WHERE LTRIM(RTRIM(" +
                                      Campo + "))";
            // With Campo "Codigo" and key " A1 ", the bound trimmed form ends in "WHERE
            // LTRIM(RTRIM(Codigo)) =?" and binds "A1".
            sentencia += " =" + (enlazado ? std::string("?") : dbdll::LiteralTexto(clave));
            if (enlazado) valores.push_back(vb::Variant(clave));
        } else if (tipo == 7) {
            // In the literal form the date text goes in without added quotes, so the caller must
            // pass it already written as the engine expects.
            sentencia = inicio + " = " + (enlazado ? std::string("?") : vb::Trim(valor)) + " ";
            if (enlazado) {
                auto fecha = FechaDe(ValorBuscado);
                // A value that reads as no date is bound unchanged.
                valores.push_back(fecha ? vb::Variant(*fecha) : ValorBuscado);
            }
        } else if (tipo == 3 || tipo == 4 || tipo == 5) {
            sentencia = inicio + " = " + (enlazado ? std::string("?") : dbdll::FormaNumero(valor));
            // Val binds the leading number: "12A" looks for 12, and text without a number looks
            // for 0.
            if (enlazado) valores.push_back(vb::Variant(vb::Val(valor)));
        } else {
            // For the remaining types the literal form copies the value as it is, so quotes it
            // needs must already be in it.
            sentencia = inicio + " = " + (enlazado ? std::string("?") : valor);
            if (enlazado) valores.push_back(ValorBuscado);
        }
    } else {
        sentencia = (sinTrim ? "SELECT " + Columnas + " FROM " + Tabla + " with(nolock)  "
                             : "SELECT TOP 1 " + Columnas + " FROM " + Tabla + " with(nolock) ") +
                    UneCondicion(Condicion);
    }
    // Placeholders are matched by position, so the key's value has to come before the values of
    // the condition. With an empty Condicion there are no marks for extra values, and the list
    // should be empty too.
    if (enlazado) valores.insert(valores.end(), ValoresCondicion->begin(), ValoresCondicion->end());

    // ExisteEnTablaST reads through the main connection, so that connection
    // is the one judged and restored when its link breaks.
    DB_Dll& duenio = sinTrim ? gDB() : *this;
    // The opens below and the error handler share this reference, so the errors examined belong to
    // the connection that ran the statement.
    ado::Connection& conexion = duenio.gCnn;
    // Kept outside the handler so that one variable serves all the retries of this lookup.
    int16_t reconexiones = 0;
    // The count is tested before errores[0] is read, and RecuperaEnlace runs only when the first
    // error is a network error. If it reports Repeat, the step is retried without a message; in
    // other cases the operator chooses Abort, Retry or Ignore.
    vb::ErrorSteps pasos("ExisteEnTabla", [&](const vb::RuntimeError& e, const std::string&) -> int {
        const ado::Errors& errores = conexion.Errors();
        if (errores.Count() > 0 && errores[0].NativeError() == ado::native::NetworkError &&
            duenio.RecuperaEnlace(LossHandling::Lookup, reconexiones) == LossOutcome::Repeat)
            return vb::kAnswerRetry;
        return forms::Host().MsgBox(e.Description(), forms::vbAbortRetryIgnore + forms::vbCritical,
                                    kRutinaBusqueda);
    });

    // Stays false unless the Bof step sets it, so a lookup that never got that far answers "not
    // found".
    bool existe = false;
    // The untrimmed form sends its statement as built. The trimmed one passes through
    // SS_TSinonimos, and through ORACLE_Dicc only when the recordset is private. Both must run
    // before the open, which uses the rewritten text.
    if (!sinTrim) {
        pasos.run([&] { sentencia = SS_TSinonimos(sentencia); });
        if (LRCS == nullptr) pasos.run([&] { sentencia = ORACLE_Dicc(sentencia); });
    }
    if (LRCS == nullptr) {
        ado::Recordset privado;
        pasos.run([&] {
            if (enlazado)
                privado.Open(sentencia, conexion, valores, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
            else
                privado.Open(sentencia, conexion, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
        });
        // Just after an open, Bof is true only when there are no rows, so no move is needed.
        pasos.run([&] { existe = !privado.Bof(); });
        // Closing a recordset that is not open is itself an ADO error, hence the test of the
        // state.
        pasos.run([&] {
            if (privado.State() != ado::adStateClosed) privado.Close();
        });
        return existe;
    }
    // The caller may reuse a recordset still open from an earlier lookup, and ADO refuses to open
    // it twice.
    pasos.run([&] {
        if (LRCS->State() != ado::adStateClosed) LRCS->Close();
    });
    pasos.run([&] {
        // Without SoloLectura the recordset keeps the cursor and lock types
        // the caller set on it.
        const long cursor = SoloLectura ? ado::adOpenForwardOnly : ado::adOpenUnspecified;
        const long bloqueo = SoloLectura ? ado::adLockReadOnly : ado::adLockUnspecified;
        if (enlazado)
            LRCS->Open(sentencia, conexion, valores, cursor, bloqueo, -1);
        else
            LRCS->Open(sentencia, conexion, cursor, bloqueo, -1);
    });
    // LRCS is left open on its first row; the caller reads it and closes it.
    pasos.run([&] { existe = !LRCS->Bof(); });
    return existe;
}

// ---- DatosTabla -------------------------------------------------------------

vb::Variant DB_Dll::DatosTabla(const std::string& Tabla, const std::string& ValorBuscado,
                               const std::string& CampoDevuelto, const std::string& Campo,
                               const vb::Variant& Tipodato, const std::string& Condicion, bool UsaTrim,
                               bool IgnoraError) {
    // The core may rewrite the type it receives, so a copy keeps the caller's constant untouched.
    vb::Variant tipo = Tipodato;
    return DatosTablaCore(Tabla, vb::Variant(ValorBuscado), CampoDevuelto, Campo, tipo, Condicion, UsaTrim,
                          IgnoraError, nullptr);
}

// Here the type is the caller's own variable, and a "'" passed in it comes back as 8.
vb::Variant DB_Dll::DatosTabla(const std::string& Tabla, const std::string& ValorBuscado,
                               const std::string& CampoDevuelto, const std::string& Campo, vb::Variant& Tipodato,
                               const std::string& Condicion, bool UsaTrim, bool IgnoraError) {
    return DatosTablaCore(Tabla, vb::Variant(ValorBuscado), CampoDevuelto, Campo, Tipodato, Condicion, UsaTrim,
                          IgnoraError, nullptr);
}

// Like DatosTabla, but the select list holds only CampoDevuelto instead of "*", which spares
// reading the other columns.
vb::Variant DB_Dll::DatosTablaColumna(const std::string& Tabla, const std::string& ValorBuscado,
                                      const std::string& CampoDevuelto, const std::string& Campo,
                                      const vb::Variant& Tipodato, const std::string& Condicion, bool UsaTrim,
                                      bool IgnoraError) {
    vb::Variant tipo = Tipodato;
    return DatosTablaCore(Tabla, vb::Variant(ValorBuscado), CampoDevuelto, Campo, tipo, Condicion, UsaTrim,
                          IgnoraError, nullptr, true);
}

// Bound variant: the key goes to the core with its own type, and the condition's values follow it.
vb::Variant DB_Dll::DatosTablaParam(const std::string& Tabla, const vb::Variant& ValorBuscado,
                                    const std::string& CampoDevuelto, const std::string& Campo,
                                    const vb::Variant& Tipodato, const std::string& Condicion, bool UsaTrim,
                                    bool IgnoraError, const ValoresSQL& ValoresCondicion) {
    vb::Variant tipo = Tipodato;
    return DatosTablaCore(Tabla, ValorBuscado, CampoDevuelto, Campo, tipo, Condicion, UsaTrim, IgnoraError,
                          &ValoresCondicion);
}

// Shared body of the DatosTabla family: it returns one column of one matching row, as text. No row
// gives "". When the connection is not open after the attempt the result is Empty, except under
// IgnoraError, where failures also give "".
vb::Variant DB_Dll::DatosTablaCore(const std::string& Tabla, const vb::Variant& ValorBuscado,
                                   const std::string& CampoDevuelto, const std::string& Campo,
                                   vb::Variant& Tipodato, const std::string& Condicion, bool UsaTrim,
                                   bool IgnoraError, const ValoresSQL* ValoresCondicion, bool SoloCampo) {
    // The quote sign is accepted as another way to ask for text, and the change is written to the
    // referenced variable.
    if (Tipodato.isText() && vb::TextOf(Tipodato) == "'") Tipodato = vb::Variant(int32_t{8});
    const bool enlazado = ValoresCondicion != nullptr;
    const std::string valor = vb::TextOf(ValorBuscado);
    // There is no ORDER BY, so when several rows match, the engine decides which one is returned.
    // Key and condition should identify a single row.
    const std::string inicio =
        "SELECT TOP 1 " + (SoloCampo ? CampoDevuelto : std::string("*")) + " FROM " + Tabla + " with(nolock)  WHERE ";
    const long tipo = CodigoTipo(Tipodato);
    ValoresSQL valores;
    std::string sentencia;
    if (tipo == 8) {
        // UsaTrim strips the key and wraps the column together, so the two sides stay comparable.
        const std::string clave = UsaTrim ? vb::Trim(valor) : valor;
        sentencia = (UsaTrim ? inicio + "LTRIM(RTRIM(" + Campo + "))" : inicio + Campo) + " =" +
                    (enlazado ? std::string("?") : dbdll::LiteralTexto(clave)) + " ";
        if (enlazado) valores.push_back(vb::Variant(clave));
    } else if (tipo == 7) {
        // The date in the engine's own literal form; text that reads as no
        // date is compared as text.
        const auto fecha = FechaDe(ValorBuscado);
        // Unlike ExisteEnTabla, the literal form accepts a date in the workstation's format,
        // because it is read first and then rewritten for the engine.
        std::string literal = enlazado ? "?" : fecha ? LiteralFecha(*fecha) : dbdll::LiteralTexto(vb::Trim(valor));
        sentencia = inicio + Campo + " = " + literal + " ";
        if (enlazado) valores.push_back(fecha ? vb::Variant(*fecha) : vb::Variant(vb::Trim(valor)));
    } else if (tipo == 3 || tipo == 4 || tipo == 5) {
        sentencia = inicio + Campo + " = " + (enlazado ? std::string("?") : dbdll::FormaNumero(valor));
        if (enlazado) valores.push_back(vb::Variant(vb::Val(valor)));
    } else {
        sentencia = inicio + Campo + " = " + (enlazado ? std::string("?") : valor);
        if (enlazado) valores.push_back(ValorBuscado);
    }
    // The condition narrows the key here and must not bring its own WHERE. AND binds tighter than
    // OR, so "A=1 OR B=2" needs brackets, or rows with B=2 would match whatever their key.
    if (!vb::Trim(Condicion).empty()) sentencia += " AND " + Condicion;
    // The key stands before the condition in the statement, so its value must stay first in the
    // list.
    if (enlazado) valores.insert(valores.end(), ValoresCondicion->begin(), ValoresCondicion->end());

    ado::Recordset registro;
    if (IgnoraError) {
        // Any failure gives "" at once: no message, no reconnection.
        try {
            sentencia = SS_TSinonimos(sentencia);
            // This branch opens the recordset directly, so it has to make sure of the connection
            // itself.
            if (gCnn.State() != ado::adStateOpen) gCnn.Open(gConnString, "", "", -1);
            gOpenFlag = true;
            const std::string texto = ORACLE_Dicc(sentencia);
            if (enlazado)
                registro.Open(texto, gCnn, valores, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
            else
                registro.Open(texto, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
            vb::Variant resultado(std::string{});
            // A missing row leaves "", the same answer as a failure, so callers using IgnoraError
            // cannot tell the two apart.
            if (!registro.Bof()) resultado = vb::Variant(vb::TextOf(registro.Fields(CampoDevuelto).Value()));
            registro.Close();
            return resultado;
        } catch (const vb::RuntimeError&) {
            return vb::Variant(std::string{});
        }
    }

    int16_t reconexiones = 0;
    // Same policy as in ExisteEnTabla, applied to this object's connection and with the DatosTabla
    // way of handling a lost link.
    vb::ErrorSteps pasos("DatosTabla", [&](const vb::RuntimeError& e, const std::string&) -> int {
        const ado::Errors& errores = gCnn.Errors();
        if (errores.Count() > 0 && errores[0].NativeError() == ado::native::NetworkError &&
            RecuperaEnlace(LossHandling::DatosTabla, reconexiones) == LossOutcome::Repeat)
            return vb::kAnswerRetry;
        return forms::Host().MsgBox(e.Description(), forms::vbAbortRetryIgnore + forms::vbCritical,
                                    kRutinaBusqueda);
    });
    vb::Variant resultado(std::string{});
    pasos.run([&] {
        if (enlazado)
            AbrirRecordsetParam(sentencia, valores, registro, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1,
                                true);
        else
            AbrirRecordset(sentencia, registro, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    // Must come before the read, since without a connection there is no open recordset to look at.
    // Empty, rather than "", tells the caller that the lookup did not take place.
    if (!gOpenFlag) return vb::Variant();
    pasos.run([&] {
        // The column is converted to text whatever its type, so callers wanting a number or a date
        // convert it again.
        resultado = registro.Bof() ? vb::Variant(std::string{})
                                   : vb::Variant(vb::TextOf(registro.Fields(CampoDevuelto).Value()));
    });
    pasos.run([&] { CierraRecordset(registro); });
    return resultado;
}

// ---- Aggregates ---------------------------------------------------------------

vb::Variant DB_Dll::LeeAgregado(const std::string& sql, const std::string& columna) {
    // There is no error handler and no opening of gCnn here: the connection must be ready, and a
    // failure travels up through the aggregate methods to their caller.
    ado::Recordset registro;
    registro.Open(sql, gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    // Remains Empty when no row is read, which the callers test before converting to a number.
    vb::Variant valor;
    if (!registro.Bof()) {
        registro.MoveFirst();
        // The column is found by name, so it must match the alias in the statement: MAYOR or
        // MENOR.
        valor = Utilidades().ValorCampo(registro.Fields(columna));
    }
    registro.Close();
    return valor;
}

// The type argument is ignored; what is found comes back as a number.
vb::Variant DB_Dll::BuscaUltimoCodigo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant&,
                                      const std::string& Condicion) {
    std::string sentencia = "SELECT MAX(" + QueCampo + ") AS MAYOR FROM " + QueTabla;
    // The word WHERE is added here, so the condition must not contain it.
    if (!vb::Trim(Condicion).empty()) sentencia += " WHERE " + Condicion;
    const vb::Variant mayor = LeeAgregado(sentencia, "MAYOR");
    if (mayor.isEmpty()) return mayor;
    // On a text column MAX follows text order and the conversion comes afterwards: among "9" and
    // "10" the greatest is "9", and the result is 9.
    return vb::Variant(NumeroDe(mayor));
}

// Counterpart of BuscaUltimoCodigo for the smallest value, with an optional condition. On a text
// column "10" sorts before "9", so MIN gives 10.
vb::Variant DB_Dll::BuscaMinimo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant&,
                                const std::optional<std::string>& Condicion) {
    std::string sentencia = "SELECT MIN(" + QueCampo + ") AS MENOR FROM " + QueTabla + "  with(nolock) ";
    // A blank condition adds no WHERE clause (an empty one would be a syntax error).
    if (Condicion && !vb::Trim(*Condicion).empty()) sentencia += " WHERE " + vb::Trim(*Condicion);
    const vb::Variant menor = LeeAgregado(sentencia, "MENOR");
    if (menor.isEmpty()) return menor;
    return vb::Variant(NumeroDe(menor));
}

// Without a condition argument, the filter the core may add for articles stays inside the core.
vb::Variant DB_Dll::BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo) {
    return BuscaMaximoCore(QueTabla, QueCampo, Tipo, nullptr);
}

// Condicion is both input and output: the core may extend it with the article filter, and the
// caller then holds the condition that was really used.
vb::Variant DB_Dll::BuscaMaximo(const std::string& QueTabla, const std::string& QueCampo, const vb::Variant& Tipo,
                                std::string& Condicion) {
    return BuscaMaximoCore(QueTabla, QueCampo, Tipo, &Condicion);
}

vb::Variant DB_Dll::BuscaMaximoCore(const std::string& QueTabla, const std::string& QueCampo,
                                    const vb::Variant& Tipo, std::string* Condicion) {
    // Working copy, so both forms share the code below and the caller's string changes only at the
    // explicit write-back.
    std::optional<std::string> condicion;
    if (Condicion != nullptr) condicion = *Condicion;
    // Captures by reference and builds the text at each call, so the second search picks up the
    // filter added to condicion in between.
    auto sentencia = [&] {
        std::string texto = "SELECT MAX(" + QueCampo + ") AS MAYOR FROM " + QueTabla;
        if (condicion && !vb::Trim(*condicion).empty()) texto += " WHERE " + vb::Trim(*condicion);
        return texto;
    };
    vb::Variant mayor = LeeAgregado(sentencia(), "MAYOR");
    if (mayor.isEmpty()) return mayor;
    // Article codes that begin with "0" are not counted: the greatest code
    // is looked for again among the others.
    if (vb::EqualsNoCase(QueTabla, "V_MA_ARTICULOS") && vb::Left(vb::Trim(vb::TextOf(mayor)), 1) == "0") {
        const std::string excluye = "substring(ltrim(idarticulo),1,1)<>'0'";
        // The joining word depends on an existing condition: "activo=1" becomes "activo=1 and
        // substring(...)<>'0'", while an empty one becomes the filter alone.
        if (!condicion || condicion->empty())
            condicion = " " + excluye;
        else
            *condicion += " and " + excluye;
        // Written back before the second read, so the caller sees the extended condition even if
        // that read fails or finds nothing.
        if (Condicion != nullptr) *Condicion = *condicion;
        mayor = LeeAgregado(sentencia(), "MAYOR");
        if (mayor.isEmpty()) return mayor;
    }
    // For type 7 the value is returned as read, because NumeroDe would turn a date into a plain
    // number. Other types, text included, come back as a number.
    if (CodigoTipo(Tipo) == 7) return mayor;
    return vb::Variant(NumeroDe(mayor));
}
