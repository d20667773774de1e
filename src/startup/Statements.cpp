/*
 * Builds INSERT and UPDATE text from column and value pairs, runs a list of statements as one
 * transaction, and logs errors and document actions. Pairs are usually collected in the global
 * gCampos with their values already turned into SQL literals; ArmaSentenciaSQL or
 * ArmaInsertValores joins them into text, and GActualizarDatoScript sends a list of statements to
 * gDB() in a single batch. The joining code pastes values in unchanged, so quoting has to happen
 * when a pair is added. A failed batch is recognised by the connection's Errors collection, rolled
 * back and recorded through GrabaErrorSQL.
 */
#include "startup/Statements.h"

#include <cmath>
#include <stdexcept>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Clock.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/Globals.h"
#include "startup/ServerServices.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kCR = "\r";
constexpr const char* kCRLF = "\r\n";

// Called once for the names and once for the values; both walk the same list, so the positions in
// the two halves of the INSERT match. An empty list raises an error rather than giving "()".
std::string Une(const std::vector<CampoValor>& campos, bool columnas) {
    if (campos.empty()) vb::Raise(vb::err::SubscriptOutOfRange);
    std::string texto;
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i) texto += ",";
        texto += columnas ? campos[i].Campo : campos[i].Valor;
    }
    return texto;
}

std::string Insercion(const std::vector<CampoValor>& campos) {
    return "(" + Une(campos, true) + ")" + " VALUES (" + Une(campos, false) + ")";
}

std::string Texto(const std::string& valor) { return gDB().SQLValue(vb::Variant(valor), "'"); }

}  // namespace

void AgregaCampoValor(const std::string& Campo, const std::string& Valor, const std::string& Tipo, bool Reinicia) {
    CampoValor par;
    par.Campo = Campo;
    // Apostrophes stay: the literal routine doubles them.
    par.Valor = vb::UCase(Valor) == "NULL" ? "Null" : gDB().SQLValue(vb::Variant(Valor), Tipo);
    if (Reinicia) gCampos.clear();
    gCampos.push_back(std::move(par));
}

// Picks the literal form from the column's type in Rs, which must be open and contain the column.
// Campo is handed back as the name actually used, without brackets and possibly replaced.
void AgregaCampoTipado(ado::Recordset& Rs, std::string& Campo, const std::string& Valor, bool Reinicia) {
    Campo = suite::gUtil().QuitaCaracteres(Campo, "[", "]");
    // In this one program the name RutaImagen stands for the column Fotografia, so it is swapped
    // before the lookup in Rs.
    if (vb::EqualsNoCase(suite::App::EXEName(), kProgramaTecnicos) && vb::EqualsNoCase(Campo, "RutaImagen"))
        Campo = "Fotografia";

    DB_Dll& db = gDB();
    const ado::Field campo = Rs(Campo);
    const vb::Variant tipo(static_cast<int32_t>(campo.Type()));
    if (db.ADOText(tipo)) {
        // Blank text is stored as Null, not as an empty string.
        if (vb::Trim(Valor).empty()) return AgregaCampoValor(Campo, "NULL", "'", Reinicia);
        const long tamanio = campo.DefinedSize();
        // Text columns defined shorter than 30 are treated as codes and formatted to the column's
        // size; from 30 on the text is only trimmed, so "  Juan " in a column of 50 becomes
        // "Juan".
        const std::string valor = tamanio < 30 ? suite::gUtil().FormatoCodigo(std::string_view(Valor), tamanio)
                                               : vb::Trim(Valor);
        return AgregaCampoValor(Campo, valor, "'", Reinicia);
    }
    if (db.ADONumeric(tipo)) return AgregaCampoValor(Campo, Valor, "@", Reinicia);
    if (db.ADOBoolean(tipo)) return AgregaCampoValor(Campo, ValorLogico(Valor, true) ? "1" : "0", "'", Reinicia);
    if (db.ADOCurrency(tipo)) return AgregaCampoValor(Campo, Valor, "@", Reinicia);
    if (db.adodate(tipo)) {
        const vb::Variant fecha(Valor);
        // A blank or unreadable date becomes Null instead of stopping the save.
        if (!vb::IsDate(fecha)) return AgregaCampoValor(Campo, "NULL", "'", Reinicia);
        // The date as the engine's unambiguous literal, not as text in the
        // workstation's date order.
        if (Reinicia) gCampos.clear();
        // Added directly because AgregaCampoValor takes its value as text, which would lose the
        // date type SQLValue needs here.
        gCampos.push_back({Campo, db.SQLValue(vb::Variant(fecha.toDate()), "'")});
        return;
    }
    AgregaCampoValor(Campo, Valor, "'", Reinicia);
}

// Works on a copy for callers that pass a constant name and do not need the one finally used.
void AgregaCampoTipado(ado::Recordset& Rs, const std::string& Campo, const std::string& Valor, bool Reinicia) {
    std::string campo = Campo;
    AgregaCampoTipado(Rs, campo, Valor, Reinicia);
}

void ArmaSentenciaSQL(std::vector<CampoValor>& Campos, std::vector<std::string>& Sentencias,
                      const std::string& Tabla, bool Actualiza, std::string& Condicion, bool MantieneCampos) {
    std::string sentencia;
    if (!Actualiza) {
        sentencia = "INSERT INTO " + Tabla + " " + Insercion(Campos);
    } else {
        // The word is searched anywhere and in any case, and the caller's Condicion is changed:
        // "ID = 5" becomes " WHERE ID = 5". For an update it must not be empty, as the statement
        // would end in a bare WHERE.
        if (vb::InStr(Condicion, "WHERE", vb::Compare::Text) == 0) Condicion = " WHERE " + Condicion;
        if (Campos.empty()) vb::Raise(vb::err::SubscriptOutOfRange);
        std::string items;
        for (size_t i = 0; i < Campos.size(); ++i) {
            if (i) items += ",";
            items += Campos[i].Campo + " = " + Campos[i].Valor;
        }
        sentencia = "UPDATE " + Tabla + " SET " + items + " " + Condicion;
    }
    Sentencias.push_back(sentencia);
    // An empty entry follows each statement; GActualizarDatoScript skips blank entries, so it does
    // no harm there, but the list's size is not the number of statements.
    Sentencias.emplace_back();
    // Leaves one blank pair, not an empty list. The next list has to start with Reinicia true, or
    // the blank pair stays in front and yields "(,Campo)".
    if (!MantieneCampos) Campos.assign(1, CampoValor{});
}

void ArmaSentenciaSQL(std::vector<CampoValor>& Campos, std::vector<std::string>& Sentencias,
                      const std::string& Tabla, bool Actualiza, const std::string& Condicion, bool MantieneCampos) {
    std::string condicion = Condicion;
    ArmaSentenciaSQL(Campos, Sentencias, Tabla, Actualiza, condicion, MantieneCampos);
}

// Cabecera must already hold the "INSERT INTO table " part. Unlike ArmaSentenciaSQL, Limpia leaves
// Campos truly empty.
void ArmaInsertValores(std::string& Cabecera, std::vector<CampoValor>& Campos, bool Limpia) {
    Cabecera += Insercion(Campos);
    if (Limpia) Campos.clear();
}

std::string TextoErroresLote(const ado::Errors& Errores) {
    std::string texto;
    for (const ado::Error& e : Errores) texto += std::to_string(e.NativeError()) + " : " + e.Description() + kCRLF;
    return texto;
}

void GActualizarDatoScript(const std::vector<std::string>& Sentencias, bool& Fallo, long& ErrorNativo,
                           bool ToleraDuplicado, bool ToleraForanea, std::string& Lote, std::string& TextoError,
                           bool MuestraMensaje) {
    vb::ErrorSteps pasos("GActualizarDatoScript", ManejoErroresAsk());
    Fallo = false;
    std::string cuerpo;
    for (const std::string& s : Sentencias)
        if (!vb::Trim(s).empty()) cuerpo += kCR + s;
    // With nothing to run, only Fallo has been set; ErrorNativo, Lote and TextoError keep the
    // caller's values.
    if (cuerpo.empty()) return;

    DB_Dll& db = gDB();
    long nativo = 0;
    std::string mensaje;
    pasos.run([&] {
        Lote = std::string("BEGIN TRANSACTION ") + kCR + kCR + cuerpo + kCR;
        // Errors left by an earlier statement must not count against this batch.
        db.gCnn.Errors().Clear();
        std::string lote = Lote;
        // The exception is dropped because the outcome is read from the Errors collection below,
        // which can list several errors of the same batch.
        vb::PassOver([&] { db.EjecutaConsultaSQL(lote); });
    });
    // A single entry in the collection is enough to take the rollback branch.
    const bool fallo = !pasos.left() && db.gCnn.Errors().Count() >= 1;
    if (fallo) {
        pasos.run([&] {
            Fallo = true;
            const ado::Errors& errores = db.gCnn.Errors();
            nativo = errores[0].NativeError();
            mensaje = TextoErroresLote(errores);
            TextoError = mensaje;
            // A tolerated duplicate key (2627) or foreign key conflict (547) still sets Fallo and
            // is still rolled back and logged. Only the message box is suppressed, and TextoError
            // holds just the first description.
            if ((ToleraDuplicado && nativo == 2627) || (ToleraForanea && nativo == 547)) {
                TextoError = errores[0].Description();
                mensaje.clear();
            }
        });
        // Number and texts have been copied by now; the collection is emptied so that they are not
        // mistaken for errors of a later statement.
        pasos.run([&] { db.gCnn.Errors().Clear(); });
        pasos.run([&] {
            std::string rollback = "ROLLBACK TRANSACTION";
            // The server may have ended the transaction by itself, and a rollback without one is
            // an error, so a failure here is passed over.
            vb::PassOver([&] { db.EjecutaConsultaSQL(rollback); });
        });
        // Logged after the rollback, so that the log row is not undone together with the batch.
        pasos.run([&] { GrabaErrorSQL(Lote, suite::App::EXEName(), nativo, mensaje); });
        pasos.run([&] {
            if (!vb::Trim(mensaje).empty() && MuestraMensaje)
                forms::MsgBox(mensaje, forms::vbCritical + forms::vbOKOnly, "Aviso al Operador!");
        });
    } else {
        pasos.run([&] {
            std::string commit = "COMMIT TRANSACTION";
            // Not passed over like the rollback: a failed commit means the data was not confirmed,
            // so it goes to the operator.
            db.EjecutaConsultaSQL(commit);
        });
    }
    if (pasos.left()) return;
    // Set only when no step was given up: 0 after a commit, otherwise the first error's number.
    ErrorNativo = nativo;
}

int16_t MensajeErrorGrabacion(const vb::RuntimeError& Error, const vb::Variant& Campo) {
    const int estilo = forms::vbCritical + forms::vbOKOnly;
    const std::string conversion = std::string("Verifique las siguientes opciones: ") + kCRLF + kCRLF +
                                   "1) Ha ingresado letras donde debe ingresar numeros" + kCRLF + kCRLF +
                                   "2) Debe ingresar una fecha y el formato es incorrecto" + kCRLF + kCRLF +
                                   "En el campo: " + vb::TextOf(Campo);
    // Decided by the runtime error alone, before the connection's errors are looked at, since a
    // conversion failure on the client need not leave an entry there.
    if (Error.Number() == 3421) {
        forms::MsgBox(conversion, estilo, "Error en conversion de datos");
        return 0;
    }
    auto dialogo = [&]() -> int16_t {
        const int16_t r = ManejoErrores(Error, "Actualizar Datos");
        // Answers 3, 4 and 5 go back to the caller; any other becomes 0, the same value returned
        // after a plain message.
        return r == 3 || r == 4 || r == 5 ? r : 0;
    };
    ado::Errors& errores = gDB().gCnn.Errors();
    if (errores.Count() == 0) return dialogo();
    const long nativo = errores[0].NativeError();
    const std::string descripcion = "Descripcion del Error: " + std::to_string(nativo) + " - " + errores[0].Description();
    switch (nativo) {
    case 1010:
        forms::MsgBox(conversion, estilo, "Error en conversion de datos ");
        break;
    case 515:
        forms::MsgBox(descripcion, estilo, "Error en conversion de datos - NULOS NO PERMITIDO");
        break;
    case 2627:
        forms::MsgBox(descripcion + kCRLF + kCRLF +
                          "La grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente",
                      estilo, "Clave Duplicada");
        break;
    default:
        return dialogo();
    }
    // Only the cases explained above get here; clearing keeps their error from being reported
    // again on the next call.
    errores.Clear();
    return 0;
}

bool GrabaErrorSQL(const std::string& Sentencia, std::string& Proceso, long ErrorNativo,
                   const std::string& Descripcion) {
    vb::PassOver([&] {
        if (Proceso.empty()) Proceso = suite::App::EXEName();
    });
    DB_Dll& db = gDB();
    ado::Recordset rs;
    vb::PassOver([&] {
        // The row read is not used: the query only opens an editable recordset with the table's
        // columns for AddNew.
        std::string sql = "select  top 1 * from AUX_ERR  with(nolock) ";
        db.AbrirRecordset(sql, rs, nullptr, 2, 3);
    });
    vb::PassOver([&] { rs.AddNew(); });
    // Each column is set in its own PassOver, so one that is refused does not keep the others from
    // being filled.
    vb::PassOver([&] { rs("Proceso").SetValue(vb::Variant(Proceso)); });
    vb::PassOver([&] { rs("Fecha").SetValue(vb::Variant(AlMinuto(Ahora()))); });
    vb::PassOver([&] { rs("Error").SetValue(vb::Variant(static_cast<int32_t>(ErrorNativo))); });
    vb::PassOver([&] { rs("Descripcion").SetValue(vb::Variant(suite::gUtil().RecortaTexto(Descripcion, 250))); });
    vb::PassOver([&] { rs("Sql").SetValue(vb::Variant(Sentencia)); });
    vb::PassOver([&] { rs("PC").SetValue(vb::Variant(suite::gEquipo().NombreEquipo())); });
    vb::PassOver([&] { rs("Usuario").SetValue(vb::Variant(gUsuarioLogeado)); });
    bool grabado = false;
    vb::PassOver([&] {
        rs.Update();
        // Reached only when Update did not throw, so true means that the row was accepted.
        grabado = true;
    });
    vb::PassOver([&] { db.CierraRecordset(rs); });
    return grabado;
}

bool GrabaErrorSQL(const std::string& Sentencia, const std::string& Proceso, long ErrorNativo,
                   const std::string& Descripcion) {
    std::string proceso = Proceso;
    return GrabaErrorSQL(Sentencia, proceso, ErrorNativo, Descripcion);
}

void RegistraAccionComprobante(const std::string& TC, const std::string& IdComprobante, std::string& IdComplemento,
                               bool Nuevo, bool Modificado, bool /*NoUsado*/, const std::string& Descripcion,
                               const std::string& Cuenta, bool Error) {
    vb::PassOver([&] {
        // The default is handed back to the caller through the reference.
        if (IdComplemento.empty()) IdComplemento = "0";
    });
    vb::PassOver([&] {
        const suite::ClsUtilidades& util = suite::gUtil();
        DB_Dll& db = gDB();
        // The flags are tested in this order: Error with Nuevo gives "ER", Nuevo with Modificado
        // gives "A", and none of them gives "B".
        const char* accion = Error ? "ER" : Nuevo ? "A" : Modificado ? "M" : "B";
        // Replaces the shared list, so pairs another routine is still collecting in gCampos would
        // be lost; finish that statement before calling this.
        gCampos = {
            {"TC", Texto(util.FormatoCodigo(std::string_view(vb::Trim(TC)), 4))},
            {"IdComprobante", Texto(IdComprobante)},
            {"IdComplemento", db.SQLValue(vb::Variant(IdComplemento), "@")},
            {"Tipo_accion", Texto(accion)},
            {"FECHAHORA", db.SQLValue(vb::Variant(FechaServidor()), "'")},
            {"Usuario", Texto(gUsuarioLogeado)},
            {"PC", Texto(suite::gEquipo().NombreEquipo())},
            {"SYSTEMUSER", Texto(vb::Trim(util.RecortaTexto(Descripcion, 255)))},
            {"Proceso", Texto(util.RecortaTexto(vb::Trim(suite::App::EXEName()) + " " + gParametroAdicional, 255))},
            {"ProcesoLote", Texto("")},
            {"Cuenta", Texto(vb::Trim(util.RecortaTexto(vb::Trim(Cuenta), 15)))},
        };
    });
    std::string sql = " INSERT INTO V_MV_CPTEACCIONES ";
    // Clears gCampos afterwards, so the pairs of this log row cannot slip into the next statement.
    vb::PassOver([&] { ArmaInsertValores(sql, gCampos, true); });
    vb::PassOver([&] { gDB().EjecutaConsultaSQL(sql); });
}
