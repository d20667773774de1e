// SQL literals, the ADO type tests, object and file names, and the schema
// operations.

#include <initializer_list>
#include <string>
#include <variant>

#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "database/DB_DllInternal.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "suite/ClsUtilidades.h"

namespace {

// Compares as doubles, so a code matches whatever numeric type the Variant holds, and one with a
// fraction matches no group.
bool EnGrupo(const vb::Variant& codigo, std::initializer_list<long> grupo) {
    const double valor = codigo.toDouble();
    for (long miembro : grupo)
        if (valor == static_cast<double>(miembro)) return true;
    return false;
}

bool EsFecha(const vb::Variant& valor) { return std::holds_alternative<vb::DateTime>(valor.raw()); }

}  // namespace

std::string DB_Dll::SQLValue2(vb::Variant Valor, const std::string& Tipo) { return SQLValue(std::move(Valor), Tipo); }

// The order of the tests decides the result. With Tipo "@" a null becomes the amount 0; with any
// other Tipo it becomes NULL. A date is taken before the quote test, so it gets its date literal
// even when Tipo is "'". What is left is quoted for "'" and otherwise written as plain text.
std::string DB_Dll::SQLValue(vb::Variant Valor, const std::string& Tipo) {
    if (Tipo == "@") {
        if (Valor.isNull()) Valor = vb::Variant(int32_t{0});
        // Currency text always has "." as the decimal point.
        return Utilidades().ConvierteAMoneda(Valor).toText();
    }
    if (Valor.isNull()) return "NULL";
    // A date is written in the form the connected engine reads the same
    // whatever its language settings.
    if (EsFecha(Valor)) return LiteralFecha(Valor.toDate());
    if (Tipo == "'") return dbdll::LiteralTexto(vb::TextOf(Valor));
    return vb::TextOf(Valor);
}

bool DB_Dll::adodate(const vb::Variant& Qtype) const {
    return EnGrupo(Qtype, {ado::adDate, 64, ado::adDBDate, ado::adDBTime, ado::adDBTimeStamp, 137});
}

bool DB_Dll::ADOText(const vb::Variant& Qtype) const {
    return EnGrupo(Qtype, {ado::adBSTR, ado::adChar, ado::adWChar, ado::adVarChar, ado::adLongVarChar,
                           ado::adVarWChar, ado::adLongVarWChar});
}

// adCurrency is not in this list; ADOCurrency tests it, so code that treats amounts as numbers has
// to ask both.
bool DB_Dll::ADONumeric(const vb::Variant& Qtype) const {
    return EnGrupo(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}

bool DB_Dll::ADOCurrency(const vb::Variant& Qtype) const { return EnGrupo(Qtype, {ado::adCurrency}); }

bool DB_Dll::ADOBoolean(const vb::Variant& Qtype) const { return EnGrupo(Qtype, {ado::adBoolean}); }

std::string DB_Dll::ADOComilla(const vb::Variant& Qtype) const {
    return adodate(Qtype) || ADOText(Qtype) ? "'" : "";
}

// Cuts at the first period and changes the caller's string as well: "dbo.T" becomes "T", and
// "a.b.c" becomes "b.c".
std::string DB_Dll::StripOwner(std::string& rsTblName) {
    const long punto = vb::InStr(rsTblName, ".");
    if (punto == 0) return rsTblName;
    rsTblName = vb::Mid(rsTblName, punto + 1);
    return rsTblName;
}

// With one period, rnPart chooses the side and rsName stays as it was: "T.C" gives "C" when true
// and "T" when false. With two or more, rnPart has no effect and StripOwner shortens rsName
// itself, so "a.b.c" gives "b.c".
std::string DB_Dll::stSTF(std::string& rsName, bool rnPart) {
    const long punto = vb::InStr(rsName, ".");
    if (punto == 0) return rsName;
    if (vb::InStr(punto + 1, rsName, ".") > 0) return StripOwner(rsName);
    return rnPart ? vb::Mid(rsName, punto + 1) : vb::Left(rsName, punto - 1);
}

std::string DB_Dll::AddBrackets(const std::string& rObjName) {
    if (vb::InStr(rObjName, " ") > 0 && vb::Left(rObjName, 1) != "[") return "[" + rObjName + "]";
    return rObjName;
}

// Tests only the first character and drops the last one unseen: "[Mis datos]" has 11 characters,
// so 9 are taken from position 2.
std::string DB_Dll::StripBrackets(const std::string& rsObjName) {
    if (vb::Left(rsObjName, 1) != "[") return rsObjName;
    return vb::Mid(rsObjName, 2, vb::Len(rsObjName) - 2);
}

std::string DB_Dll::StripConnect(const std::string& rsTblName) {
    const long flecha = vb::InStr(rsTblName, "->");
    if (flecha == 0) return rsTblName;
    // The character before the arrow goes too: in "T -> X" the arrow is at 3, so Left keeps 1
    // character, "T".
    return vb::Left(rsTblName, flecha - 2);
}

// Keeps the folder, not the file name: "C:\Datos\a.mdb" gives "C:\Datos", without the final
// backslash. A name with no backslash gives an empty text.
std::string DB_Dll::StripFileName(const std::string& rsFileName) {
    const long barra = vb::InStrRev(rsFileName, "\\");
    if (barra == 0) return {};
    return vb::Left(rsFileName, barra - 1);
}

bool DB_Dll::ExisteTablaDB(const std::string& Tabla) {
    bool existe = false;
    vb::ErrorSteps pasos("VerificaCampos", [](const vb::RuntimeError& e, const std::string& rutina) -> int {
        return gDB().TratamientoErrores(e, suite::ClsUtilidades::kBotonesError, rutina);
    });
    ado::RecordsetPtr esquema;
    pasos.run([&] { esquema = gCnn.OpenSchema(ado::adSchemaTables); });
    pasos.run([&] {
        // esquema is still null if the opening step failed and the run went on; this raises an
        // error instead of using the null pointer.
        if (!esquema) vb::Raise(vb::err::ObjectVariableNotSet);
        const std::string buscada = vb::Trim(Tabla);
        for (; !esquema->Eof(); esquema->MoveNext()) {
            if (vb::EqualsNoCase(vb::Trim(vb::TextOf(esquema->Fields("TABLE_NAME").Value())), buscada)) {
                existe = true;
                return;
            }
        }
    });
    return existe;
}

bool DB_Dll::ExisteCampoDB(const std::string& Tabla, const std::string& Campo) {
    // On Oracle no schema is read and the field counts as present, so VerCampoDB never reaches
    // AddField there.
    if (dbdll::Contiene(gDB().gProveedor, "ORACLE")) return true;
    bool existe = false;
    vb::ErrorSteps pasos("VerificaCampos", [](const vb::RuntimeError& e, const std::string& rutina) -> int {
        return gDB().TratamientoErrores(e, suite::ClsUtilidades::kBotonesError, rutina);
    });
    ado::RecordsetPtr esquema;
    pasos.run([&] {
        esquema = gCnn.OpenSchema(ado::adSchemaColumns, {vb::Variant(gDBName), vb::Variant(), vb::Variant(Tabla)});
    });
    pasos.run([&] {
        if (!esquema) vb::Raise(vb::err::ObjectVariableNotSet);
        const std::string buscado = vb::Trim(Campo);
        for (; !esquema->Eof(); esquema->MoveNext()) {
            if (vb::EqualsNoCase(vb::Trim(vb::TextOf(esquema->Fields("COLUMN_NAME").Value())), buscado)) {
                existe = true;
                return;
            }
        }
    });
    return existe;
}

void DB_Dll::AddField(const std::string& Tabla, const std::string& Campo, const std::string& Tipo, bool PermiteNulos,
                      const std::optional<vb::Variant>& ValorDefault) {
    vb::ErrorSteps pasos("errAddField", [](const vb::RuntimeError& e, const std::string& rutina) -> int {
        return gDB().TratamientoErrores(e, suite::ClsUtilidades::kBotonesError, rutina);
    });
    std::string sentencia;
    pasos.run([&] {
        std::string valorDefecto;
        if (ValorDefault) {
            // For table T, field C and default 0 the clause reads CONSTRAINT DF_T_C DEFAULT (0).
            // The value goes in as plain text, so a text default must bring its own quotes.
            valorDefecto = " CONSTRAINT DF_" + vb::Trim(Tabla) + "_" + vb::Trim(Campo) + " DEFAULT (" +
                           vb::TextOf(*ValorDefault) + ")";
        }
        sentencia = "ALTER TABLE dbo." + Tabla + " ADD " + Campo + " " + Tipo +
                    (PermiteNulos ? " Null " : " Not Null ") + valorDefecto;
    });
    pasos.run([&] { EjecutaConsultaSQL(sentencia); });
}

bool DB_Dll::VerCampoDB(const std::string& Tabla, const std::string& Campo, bool Agregar, const std::string& Tipo,
                        bool PermiteNulos, const std::optional<vb::Variant>& ValorDefault) {
    // The table is tested first, so no field is added to a table that was not found. The result is
    // true whichever way this goes.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
