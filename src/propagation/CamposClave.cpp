/*
 * Finds the columns that identify a row of a table, and lists the columns a table has at a
 * database. The key lookup strips the "@ADMIN_" mark, looks for the whole upper-case name in two
 * catalogues, and turns to the first letters of the name only when both miss, so a catalogue entry
 * overrides a prefix rule. The answer is an array of eight names, blank after the last key. Column
 * listing does not use the catalogues: the schema is read over the given connection into name and
 * type pairs, which are then written out as two parallel lists.
 */
#include "propagation/CamposClave.h"

#include <map>
#include <vector>

#include "ado/Types.h"
#include "database/DB_Dll.h"
#include "propagation/ReplicaInterno.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"

namespace {

using Claves = std::array<std::string, 8>;

// Tables whose keys are fixed, by upper-case name.
const std::map<std::string, std::vector<std::string>>& TablasFijas() {
    // Built by the lambda on the first call and kept for the rest of the run, so the reference
    // handed out stays valid and later lookups cost one map search.
    static const std::map<std::string, std::vector<std::string>> tablas = [] {
        // Each row joins one or more table names to one key list, so tables with the same key
        // share a row. The order of claves is the order callers receive. A row has room for eight
        // keys, which MV_APLICACION and MV_ASIENTOS use up; a column name with a blank in it
        // carries its own brackets.
        const struct {
            std::vector<const char*> nombres;
            std::vector<std::string> claves;
        } filas[] = {
            {{"AC_VENTASDIARIA", "AC_VENTASMES"}, {"UNEGOCIO", "FECHA", "IDARTICULO"}},
            {{"C_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "CUENTA"}},
            {{"C_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "CUENTA", "TIPO_OBS"}},
            {{"C_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDARTICULO", "CANTIDAD"}},
            {{"C_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "CUENTA", "IDTAREA", "HORAS"}},
            {{"MA_CALENDARIO"}, {"FECHA"}},
            {{"MA_CASH_CONTROL", "MA_CASH-DETALLE", "MA_CASH_PROYECTADO", "MA_CASH_CTAS_PRINCIPALES"}, {"ID"}},
            {{"MA_CASH-GRUPO"}, {"CODIGO_CASH"}},
            {{"MA_CHOFERES"}, {"CODIGO", "NOMBRES"}},
            {{"MA_ClavePIN"}, {"CUENTA", "MOTIVO", "FECHASOLICITUD"}},
            {{"MA_CONTACTOS"}, {"IDCONTACTO"}},
            {{"MA_CONTACTOS_CUENTAS"}, {"IDCONTACTO", "CUENTA"}},
            {{"MA_CUENTAS"}, {"codigo"}},
            {{"MA_CUENTAS_AUTOCPTES"}, {"CUENTA", "SUCURSALCUENTA"}},
            {{"MA_CUENTAS_CCDIST"}, {"ID"}},
            {{"MA_CUENTAS_SALDOS"}, {"CUENTA", "IDVENDEDOR"}},
            {{"MA_CUENTAS_USUARIOS"}, {"GrupoUser", "Cuenta"}},
            {{"MA_CUENTASCCOSTO"}, {"CODIGO", "CCOSTO"}},
            {{"MA_CUENTASCCOSTO_UNEG"}, {"CODIGO", "CCOSTO", "UNEGOCIO"}},
            {{"MA_CUENTASSUC"}, {"CODIGO", "SUCURSAL"}},
            {{"MA_DESTINATARIOS"}, {"CODIGO", "NOMBRE"}},
            {{"MA_MODELOS"}, {"TIPO_REG", "NOMBRE", "SECUENCIA"}},
            {{"MA_SUBDIARIOSCOMPROBANTES"}, {"SUBDIARIO", "TC"}},
            {{"MA_VEHICULOS"}, {"PATENTE", "MODELO"}},
            {{"MV_APLICACION"},
             {"CUENTA", "TC", "SUCURSAL", "NUMERO", "LETRA", "TCO_ORIGEN", "IDCOMPROBANTE_ORIGEN",
              "IDCOMPROBANTE_PRINT"}},
            {{"MV_ASIENTOS"},
             {"CUENTA", "SECUENCIA", "TC", "SUCURSAL", "NUMERO", "LETRA", "[NUMERO ASIENTO]", "MES_OPERATIVO"}},
            {{"MV_ASIENTOSCCOSTO"},
             {"PERIODO", "MES_OPERATIVO", "[NUMERO ASIENTO]", "CUENTA", "SECUENCIA", "CCOSTO", "TIPO_REG"}},
            {{"MV_EJERCICIOS"}, {"PERIODO"}},
            {{"P_MA_Clientes"}, {"IDCLIENTE"}},
            {{"P_MA_FAMILIAR"}, {"IDEMPRESA", "LEGAJO", "APELLIDO", "NOMBRE"}},
            {{"P_MA_LEGAJOS"}, {"IDEMPRESA", "LEGAJO"}},
            {{"P_MV_CTROLHORARIOS"}, {"IDEMPRESA", "LEGAJO", "FECHAOPERATIVA"}},
            {{"P_MV_LIQUIDACIONES"}, {"EMPRESA", "NRO_LiQ", "LEGAJO", "PRIORIDAD", "CONCEPTO"}},
            {{"P_MV_LIQUIDACIONESCAB"}, {"EMPRESA", "NRO_LiQ", "LEGAJO"}},
            {{"P_SINDICATOS"}, {"IdSindicato"}},
            {{"s_ta_equiv"}, {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"}},
            {{"ta_cai"}, {"cuenta", "cai", "vencimiento", "tc", "Sucursal", "Letra"}},
            {{"ta_config_form"}, {"Formulario", "Usuario", "TipoObjeto", "Nombre"}},
            {{"TA_CONFIG_IMP_CPTE"}, {"tc", "letra", "usuario"}},
            {{"ta_configuracion"}, {"Clave"}},
            {{"ta_cotizacion"}, {"FECHA_HORA"}},
            {{"TA_Cpte"}, {"CODIGO", "DESCRIPCION"}},
            {{"ta_cuentasiva"}, {"CFI_IVARI"}},
            {{"TA_LOGOS"}, {"IDLOGO"}},
            {{"ta_menu"}, {"Menu", "Clave"}},
            {{"TA_MONEDAS_BILLETE"}, {"CUENTA", "DENOMINACION"}},
            {{"TA_RANGOS_DATOS_ADIC"}, {"DESCRIPCION"}},
            {{"TA_REPORTES"}, {"NOMBRE"}},
            {{"TA_TAREAS"}, {"USUARIO", "SISTEMA", "TAREA"}},
            {{"TA_USUARIOS"}, {"NOMBRE", "GRUPO"}},
            {{"TA_VISTAS"}, {"Nombre", "Campo", "TipoVista"}},
            {{"V_MA_ARTCATREL"}, {"IDARTICULO", "IDCATEGORIA"}},
            {{"V_MA_INSUMOS"}, {"IDARTICULO", "IDARTICULOINSUMO"}},
            {{"V_MA_PRECIOS"}, {"IDLISTA", "TipoLista", "IDARTICULO"}},
            {{"V_MA_PRECIOSCAB"}, {"IDLISTA", "TIPOLISTA"}},
            {{"V_MV_COMANDA"}, {"COMANDA", "IDCOMPROBANTE", "IDCOMPROBANTEG"}},
            {{"V_MV_CPTE"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO"}},
            {{"V_MV_CPTE_ELECTRONICOS"}, {"TC", "IDCOMPROBANTE", "IDREQUERIMIENTO"}},
            {{"V_MV_CPTE_OBSERV"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA"}},
            {{"V_MV_CPTEACCIONES"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "TIPO_ACCION", "FECHAHORA", "SYSTEMUSER"}},
            {{"V_MV_CPTEDOC"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "DOCUMENTO"}},
            {{"V_MV_CPTEENCOMISION"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "IMPORTE"}},
            {{"V_MV_CPTEINSUMOS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDARTICULO", "SECUENCIA"}},
            {{"V_MV_CPTETAREAS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "IDTAREA", "SECUENCIA"}},
            {{"V_MV_CPTETERCEROS"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "CUENTA", "DETALLE"}},
            {{"V_MV_PRECIOSHIS"}, {"FECHAHORA", "IDARTICULO", "USUARIO"}},
            {{"V_MV_STATUS"}, {"TC", "IDCOMPROBANTE", "IDTAREA", "FECHAHORA"}},
            {{"V_MV_STOCK"}, {"TC", "IDCOMPROBANTE", "IDCOMPLEMENTO", "SECUENCIA", "IDARTICULO"}},
            {{"V_TA_CategoriaArticulo"}, {"IdCategoria"}},
            {{"V_TA_Cpte"}, {"CODIGO", "TALONARIO"}},
            {{"V_TA_FAMILIAS"}, {"IdFamilia"}},
            {{"V_TA_FAMILIAS_USUARIOS"}, {"GrupoUser", "IdFamilia"}},
            {{"V_TA_INTERODBC"}, {"Proveedor"}},
            {{"V_TA_Interfaces_asignacionCampos"},
             {"INTERFACE", "CAMPO_ORIGEN", "CAMPO_TABLA", "TABLA_ORIGEN", "CAMPO"}},
            {{"V_TA_Interfaces_Detalle"}, {"INTERFACE", "NOMBRE_CAMPO"}},
            {{"V_TA_Interfaces_EquiSueldo"}, {"TIPO", "SECUENCIA"}},
            {{"V_TA_Interfaces_Equivalencia"}, {"INTERFACE", "CAMPO_ORIGEN", "CAMPO"}},
            {{"V_TA_INTERFACES_FILTROS"}, {"NOMBRE_INTERFACE", "CAMPO"}},
            {{"V_TA_PERCEPCION"}, {"IDPERCEPCION"}},
            {{"V_ta_PoliticaPrecios"}, {"codigo"}},
            {{"V_TA_RETENCIONES"}, {"IDRETENCION"}},
            {{"V_TA_TarifaFlete"}, {"IdTarifaFlete"}},
            {{"V_TA_UnidadNegocio"}, {"Codigo"}},
            {{"v_ta_colores"}, {"Color"}},
            {{"v_ta_ctrl_chequeras"}, {"idbanco", "Serie", "Talonario"}},
            {{"v_ta_cuentascomision"}, {"id"}},
            {{"v_ta_input_compras"}, {"IdMotivoCpra", "CondIva"}},
            {{"v_ta_input_ventas"}, {"IdMotivoVta", "CondIva"}},
            {{"v_ta_interfaces"}, {"nombre"}},
            {{"v_ta_vendedores", "v_ta_vendedorescm"}, {"idvendedor"}},
        };
        std::map<std::string, std::vector<std::string>> m;
        // The rows spell names in mixed case, but CamposClave searches with upper-case text, so
        // "ta_menu" has to be stored as "TA_MENU" to be found. A name entered in two rows would
        // keep the keys of the later one.
        for (const auto& f : filas)
            for (const char* n : f.nombres) m[vb::UCase(n)] = f.claves;
        return m;
    }();
    return tablas;
}

// Tables whose one key is "ID" and the name from a character on.
struct Derivada {
    // Position counted from 1, as Mid does: 6 skips the five characters of "V_TA_" or "P_MA_", 4
    // skips "TA_" or "MA_".
    long desde = 0;          // 0: the key is fixed
    // One letter at most is dropped, and only if it is there: "IDRubros" becomes "IDRubro", while
    // "IDORIGEN" stays whole.
    bool quitaS = false;     // a last "S" or "s" is dropped
    // Read only when desde is 0.
    const char* fija = "";
    // Second key, copied whichever way the first one was obtained.
    const char* segunda = "";
};

// Holds rules instead of finished keys, because the key depends on the table's own name.
// CamposClave applies the rule to the name it was given.
const std::map<std::string, Derivada>& TablasDerivadas() {
    static const std::map<std::string, Derivada> tablas = [] {
        std::map<std::string, Derivada> m;
        // With {6, true}, "V_TA_Bancos" gives "IDBanco" and "V_TA_Unidad" gives "IDUnidad".
        for (const char* n : {"V_TA_Bancos", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_Deposito", "V_TA_MotivoCpra",
                              "V_TA_MotivoStock", "V_TA_MotivoVta", "V_TA_ORIGEN", "V_TA_Rubros", "V_TA_Tareas",
                              "V_TA_Tecnicos", "V_TA_Unidad"})
            m[vb::UCase(n)] = {6, true};
        // The rule would miss these keys: "V_TA_TIPOARTICULO" would give "IDTIPOARTICULO" where
        // "IDTIPO" is wanted. Entries assigned directly, here and below, do not pass through
        // UCase, so their names must be typed in upper case or the search never finds them.
        m["V_TA_CAJAS"] = {0, false, "IDCajas"};
        m["V_TA_CPRA_VTA"] = {0, false, "IDCOND_CPRA_VTA"};
        m["V_TA_TIPOARTICULO"] = {0, false, "IDTIPO"};
        for (const char* n : {"P_MA_Empresas", "P_TA_Categorizacion", "P_TA_CentroMedico", "P_TA_CONOCIMIENTOS",
                              "P_TA_ESTADOPOSTULANTE", "P_TA_EstadoBusqueda", "P_TA_EstadoCivil",
                              "P_TA_FormasDePago", "P_TA_Grupos", "P_TA_IDIOMAS", "P_TA_MotivoEgreso",
                              "P_TA_NIVELESTUDIO", "P_TA_ObraSocial", "P_TA_Parentesco", "P_TA_TITULOs",
                              "P_TA_ZONARESIDENCIA"})
            m[vb::UCase(n)] = {6, true};
        // These two keep the final S, giving "IDAREAS" and "IDFUNCIONES"; in the {6, true} group
        // they would lose it.
        m["P_TA_AREAS"] = {6, false};
        m["P_TA_FUNCIONES"] = {6, false};
        for (const char* n : {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}) m[vb::UCase(n)] = {4, true};
        m["TA_TIPOARTICULO"] = {0, false, "IDTIPO"};
        m["V_MA_ARTICULOS"] = {6, true};
        // Gives "IDARTICULO" and "DESCRIPCION". Without this entry the name would fall to the
        // "MA_" prefix rule and come back as "Codigo".
        m["MA_ARTICULOS"] = {4, true, "", "DESCRIPCION"};
        return m;
    }();
    return tablas;
}

// Last resort for names in neither catalogue. The first three letters choose the family and the
// first six refine it, both without regard to case; array places not named in a return are blank.
// A new table with one of these beginnings gets the family's key without being listed, so one with
// a different key needs a catalogue entry.
Claves PorPrefijo(const std::string& nombre) {
    const std::string tres = vb::UCase(vb::Left(nombre, 3));
    const std::string seis = vb::UCase(vb::Left(nombre, 6));
    if (tres == "TA_") return {"CODIGO"};
    if (tres == "MA_") {
        // The six-letter tests stand before the general "Codigo" answer, which takes the remaining
        // "MA_" names.
        if (seis == "MA_PRO" || seis == "MA_VEN" || seis == "MA_TRA" || seis == "MA_AGE") return {"Codigo", "Razon_Social"};
        if (seis == "MA_CLI") return {"Codigo", "Codigo_sucursal"};
        if (seis == "MA_CON") return {"id"};
        if (seis == "MA_CUE") return {"CODIGO"};
        if (seis == "MA_EST") return {"ID"};
        return {"Codigo"};
    }
    // The opening bracket takes up one of the six characters, so only two letters after "MA_" are
    // compared: "[MA_CAJA]" is tested as "[MA_CA". Other names that begin with "[MA" get eight
    // blanks.
    if (tres == "[MA") return seis == "[MA_CA" ? Claves{"Codigo", "nombre"} : Claves{};
    if (tres == "MV_") {
        if (seis == "MV_PRO") return {"ID", "ASUNTO"};
        if (seis == "MV_AGE") return {"ID"};
    }
    // Also reached by "MV_" names that match neither test above.
    return {};
}

}  // namespace

// Tries the sources from the most exact to the loosest and stops at the first that knows the name.
// For "@admin_V_TA_Rubros" the mark is removed, "V_TA_RUBROS" is found among the derived tables,
// and the answer is "IDRubro" followed by seven blanks.
std::array<std::string, 8> CamposClave(const std::string& Tabla) {
    // Two forms of the name are needed: nombre keeps the caller's letter case for building the
    // key, clave is upper case for searching.
    const std::string nombre = vb::Replace(Tabla, "@ADMIN_", "", 1, -1, vb::Compare::Text);
    const std::string clave = vb::UCase(nombre);
    if (auto f = TablasFijas().find(clave); f != TablasFijas().end()) {
        Claves c;
        // Stops at the shorter of the two lengths, so a row longer than eight keys could not write
        // past the array; places not reached stay blank.
        for (size_t i = 0; i < f->second.size() && i < c.size(); ++i) c[i] = f->second[i];
        return c;
    }
    if (auto d = TablasDerivadas().find(clave); d != TablasDerivadas().end()) {
        const Derivada& r = d->second;
        Claves c;
        if (r.desde == 0) {
            c[0] = r.fija;
        } else {
            // Cut from nombre, not clave, so the key follows the caller's spelling: "v_ta_bancos"
            // gives "IDbanco". Code that compares these keys has to ignore case.
            c[0] = "ID" + vb::Mid(nombre, r.desde);
            // Both letter cases are tested because the ending also comes as the caller typed it.
            if (r.quitaS && !c[0].empty() && (c[0].back() == 'S' || c[0].back() == 's')) c[0].pop_back();
        }
        c[1] = r.segunda;
        return c;
    }
    return PorPrefijo(nombre);
}

// Spreads the array over eight separate variables. All eight are overwritten, blanks included, so
// nothing from an earlier table is left in them.
void CamposClaveTabla(std::string Tabla, std::string& Campo1, std::string& Campo2, std::string& Campo3,
                      std::string& Campo4, std::string& Campo5, std::string& Campo6, std::string& Campo7,
                      std::string& Campo8) {
    const Claves c = CamposClave(Tabla);
    Campo1 = c[0], Campo2 = c[1], Campo3 = c[2], Campo4 = c[3];
    Campo5 = c[4], Campo6 = c[5], Campo7 = c[6], Campo8 = c[7];
}

namespace replica {

// Reads the columns from the schema rowset of the connection, in the order the provider returns
// them. Errors are not caught here; VerificaCampos runs this inside an error step.
std::vector<Columna> ColumnasDe(DB_Dll& Conexion, const std::string& Tabla) {
    std::vector<Columna> columnas;
    // The restrictions go by position: catalogue, schema, table, column. An empty Variant leaves
    // that place unrestricted, so the table is looked for under any schema and all its columns are
    // returned.
    ado::RecordsetPtr rs =
        Conexion.gCnn.OpenSchema(ado::adSchemaColumns, {vb::Variant(Conexion.gDBName), vb::Variant(), vb::Variant(Tabla),
                                                        vb::Variant()});
    // At the beginning mark right after opening means no rows: a missing table gives an empty
    // vector, not an error.
    if (rs->Bof()) return columnas;
    while (!rs->Eof()) {
        columnas.push_back({vb::TextOf(rs->Fields("COLUMN_NAME").Value()), rs->Fields("DATA_TYPE").Value().toLong()});
        rs->MoveNext();
    }
    return columnas;
}

}  // namespace replica

// Reads all columns first, then builds both lists in one pass over them, so only the reading can
// bring up the error question. With ID (type 3) and NOMBRE (type 202), Corchetes set and ID
// excluded, the result is "[NOMBRE]" and TiposDatos is "202".
std::string VerificaCampos(const std::string& Tabla, DB_Dll& Conexion, const std::string& Excluir1,
                           const std::string& Excluir2, const std::string& Excluir3, const std::string& Excluir4,
                           bool Corchetes, std::string& TiposDatos, const std::string& Excluir5) {
    std::string lista;
    std::vector<replica::Columna> columnas;
    vb::ErrorSteps pasos("VerificaCampos", ManejoErroresAsk());
    // A retry runs the whole step again, which works because it clears TiposDatos and replaces
    // columnas instead of adding to them. If the error is ignored, columnas stays empty and the
    // result is "".
    pasos.run([&] {
        TiposDatos.clear();
        columnas = replica::ColumnasDe(Conexion, Tabla);
    });
    if (pasos.left()) return "";
    for (const auto& c : columnas) {
        bool excluida = false;
        for (const std::string* e : {&Excluir3, &Excluir2, &Excluir1, &Excluir4, &Excluir5})
            if (vb::EqualsNoCase(c.nombre, *e)) excluida = true;
        // Skips the name and its type together; the two lists must stay in step, since the type at
        // a position belongs to the name at that position.
        if (excluida) continue;
        // Tests what has been written, not the loop position, so no comma leads the list when the
        // first columns are excluded.
        if (!lista.empty()) lista += ",";
        lista += Corchetes ? "[" + c.nombre + "]" : c.nombre;
        if (!TiposDatos.empty()) TiposDatos += ",";
        TiposDatos += std::to_string(c.tipo);
    }
    return lista;
}
