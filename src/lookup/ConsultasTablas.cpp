/*
 * Turns a table name, and for the text search a typed text, into a SQL SELECT and runs it through
 * the shared lookup object that gConsulta() returns. SubConsultaLike sorts the table into a
 * family, merges the caller's condition with the one in the query mask, takes the columns from the
 * mask and adds a LIKE on the typed text. DefinicionConsulta instead works out a description, key
 * and extra column from the table's name and runs the lookup only when asked. Both set
 * CampoDevuelto on the shared object before calling ConsultaSearch and read ValorDevuelto after
 * it, so that order must be kept.
 */
#include "lookup/ConsultasTablas.h"

#include <cmath>
#include <vector>

#include "ado/Connection.h"
#include "forms/Host.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Configuration.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"

namespace {

std::string DatosCfg(const std::string& clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS");
}

// Trims only a, so a table name with blanks around it still matches; b has to be written without
// them.
bool Es(const std::string& a, const char* b) { return vb::EqualsNoCase(vb::Trim(a), b); }

bool Contiene(const std::string& texto, const std::string& buscado) {
    return vb::FindNoCase(texto, buscado) != std::string::npos;
}

// Typed text enters a statement only through here, so a quote in it goes through ado::TextLiteral
// and is not pasted raw into the SQL.
std::string Literal(const std::string& texto) { return ado::TextLiteral(texto); }

// Gives "" when the text is no longer than n, so a short name cannot make substr throw.
std::string SinDelante(const std::string& texto, size_t n) { return texto.size() > n ? texto.substr(n) : ""; }

// "ID" and the name after its prefix, without a final "s".
std::string Derivada(const std::string& tabla, size_t prefijo, bool quitaS = true) {
    // With "V_TA_Bancos" and prefix 5 the rest is "Bancos", the final "s" goes and the result is
    // "IDBanco"; "V_TA_Deposito" has no final "s" and gives "IDDeposito".
    std::string parte = SinDelante(tabla, prefijo);
    if (quitaS && !parte.empty() && (parte.back() == 's' || parte.back() == 'S')) parte.pop_back();
    return "ID" + parte;
}

// Compares the name as it comes, ignoring case but not blanks, unlike Es, which trims it first.
bool EnLista(const std::string& tabla, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (vb::EqualsNoCase(tabla, n)) return true;
    return false;
}

// One value for each way SubConsultaLike treats a table. Its switch has no default branch, so a
// new family needs a case there as well as a line in FamiliaDe.
enum class Familia { Clientes, Proveedores, Articulos, Contactos, Cuentas, Calles, Localidades, Destinatarios, Email,
                     Tropa, Tecnicos, Otra };

// Matches whole names, not prefixes, so a table that is not listed falls to Otra and is driven by
// its mask alone.
Familia FamiliaDe(const std::string& tabla) {
    if (Es(tabla, "VT_CLIENTES") || Es(tabla, "VT_CLIENTESvs")) return Familia::Clientes;
    if (Es(tabla, "VT_PROVEEDORES")) return Familia::Proveedores;
    if (Es(tabla, "V_MA_ARTICULOS") || Es(tabla, "STK_MA_ARTICULOS")) return Familia::Articulos;
    if (Es(tabla, "MA_CONTACTOS")) return Familia::Contactos;
    if (Es(tabla, "MA_CUENTAS")) return Familia::Cuentas;
    if (Es(tabla, "VT_MAPINFO_CALLES")) return Familia::Calles;
    if (Es(tabla, "MAPINFO_LOCALIDADES")) return Familia::Localidades;
    if (Es(tabla, "MA_DESTINATARIOS")) return Familia::Destinatarios;
    if (Es(tabla, "V_MA_EMAIL")) return Familia::Email;
    if (Es(tabla, "V_MV_TROPA")) return Familia::Tropa;
    if (Es(tabla, "V_TA_TECNICOS")) return Familia::Tecnicos;
    return Familia::Otra;
}

}  // namespace

// Searches Tabla for TextoBuscado and returns the chosen key in Resultado. TextoBuscado is also
// changed for the caller: a caption in it is cleared, and an article search may put "%" in place
// of its blanks. The work runs in steps under pasos, and the function returns early once
// pasos.left() is true, leaving Resultado as the caller passed it. The Adicional texts are written
// only for Destinatarios and Tropa.
void SubConsultaLike(const std::string& Tabla, std::string& TextoBuscado, std::string& Resultado,
                     int16_t /*Reservado*/, bool PorCodigo, const std::string& Condicion, std::string& Adicional1,
                     std::string& Adicional2, std::string& Adicional3) {
    vb::ErrorSteps pasos("SubConsultaLike", ManejoErroresAsk());
    Lib_ClsCons3& consulta = gConsulta();
    const std::string tabla = vb::Trim(Tabla);
    const bool stock = Es(tabla, "STK_MA_ARTICULOS");
    // Both article tables share the mask condition stored under V_MA_ARTICULOS; the column mask
    // further down is still asked for under the table's own name.
    const std::string tablaMascara = stock ? std::string("V_MA_ARTICULOS") : tabla;
    const Familia familia = FamiliaDe(tabla);

    // Preparation.
    bool conImagen = false;
    pasos.run([&] { conImagen = vb::EqualsNoCase(vb::Trim(DatosCfg("ConsultaArticuloConImagen")), "SI"); });
    std::string condicion = Condicion;
    bool tropaIntentada = false;
    // Runs once, or twice when the first pass finds no mask: AseguraMascarasTropa is then called
    // and the search repeated. tropaIntentada keeps a table that still has no mask from looping
    // for ever.
    while (!pasos.left()) {
        pasos.run([&] {
            const long n = static_cast<long>(std::nearbyint(NumeroInicialConfiguracion(vb::Trim(DatosCfg("TopConsArt")))));
            // A setting that rounds to 0 means 1000 rows, since TOP 0 would return none.
            gTopConsArt = n == 0 ? 1000 : static_cast<int32_t>(n);
        });
        // A search box may still hold its own caption; that counts as no text, and it must be
        // cleared before hayTexto is worked out below.
        pasos.run([&] {
            if ((!gTituloClientes.empty() && vb::EqualsNoCase(TextoBuscado, gTituloClientes)) ||
                (!gTituloProveedores.empty() && vb::EqualsNoCase(TextoBuscado, gTituloProveedores)))
                TextoBuscado.clear();
        });
        bool repetir = false;
        pasos.run([&] {
            // Without the masks file the caller's condition is used alone and no second pass is
            // made.
            if (!ExisteArchivo(consulta.gRutaMascaraConsultas)) return;
            RegistroMascaraConsulta mascara;
            if (BuscaMascara(consulta.gRutaMascaraConsultas, tablaMascara, mascara)) {
                const std::string propia = RegistroMascaraConsulta::Limpia(mascara.Condicion);
                // The mask's condition goes first: "A = 1" in the mask and "B = 2" from the caller
                // give "A = 1 and B = 2". A second pass cannot add it twice, because it only
                // follows a pass that found no mask.
                if (vb::Trim(condicion).empty()) {
                    condicion = propia;
                } else if (!propia.empty()) {
                    condicion = propia + " and " + condicion;
                }
            } else if (!tropaIntentada) {
                tropaIntentada = true;
                AseguraMascarasTropa(tabla);
                repetir = true;
            }
        });
        if (!repetir) break;
    }
    if (pasos.left()) return;

    const bool hayTexto = !TextoBuscado.empty();
    const std::string top = "SELECT TOP " + std::to_string(gTopConsArt) + " ";
    // Reads condicion at the moment of the call, so the changes the switch makes to it are
    // included. An empty condition gives "", which keeps a dangling WHERE or AND out of the
    // statement.
    auto conCondicion = [&](const std::string& unir) {
        return vb::Trim(condicion).empty() ? std::string() : unir + condicion;
    };
    auto aviso = [&](const std::string& texto) {
        forms::MsgBox(texto, forms::vbCritical, "Aviso al Operador");
    };

    std::string campoDevuelto, campos, busqueda, sentencia, desde = tabla;
    bool conColeccion = false;
    std::string patron = "%" + vb::Trim(TextoBuscado) + "%";

    // Destinatarios has a fixed column list in its own branch and needs no mask.
    if (familia != Familia::Destinatarios) {
        pasos.run([&] {
            // Client variants share one mask: VT_CLIENTESvs takes its columns from VT_CLIENTES,
            // although the statement still reads from the table that was asked for.
            std::string mascaraDe = tabla;
            if (familia == Familia::Clientes) mascaraDe = "VT_CLIENTES";
            if (familia == Familia::Proveedores) mascaraDe = "VT_PROVEEDORES";
            if (familia == Familia::Contactos) mascaraDe = "MA_CONTACTOS";
            if (familia == Familia::Email) mascaraDe = "V_MA_EMAIL";
            if (familia == Familia::Tropa) mascaraDe = "V_MV_TROPA";
            campos.clear();
            CamposMascaraConsulta(mascaraDe, campos, busqueda);
        });
        if (pasos.left()) return;
    }
    // "*" stands for a mask without chosen columns; each family below decides whether to refuse,
    // warn or use columns of its own.
    const bool sinMascara = vb::Trim(campos) == "*";

    switch (familia) {
        case Familia::Clientes:
            campoDevuelto = "CODIGO";
            desde = tabla;
            // Clients are the one family that warns and still opens a lookup, with all the columns
            // and without the condition.
            if (sinMascara) {
                aviso("No hay seleccionados campos personalizados para la consulta de Clientes");
                consulta.CampoDevuelto = campoDevuelto;
                ColeccionPtr ninguna;
                pasos.run([&] {
                    consulta.ConsultaSearch(top + "* FROM VT_CLIENTES with(nolock)", ninguna);
                });
                return;
            }
            // Clients marked as Dada_De_Baja are left out whatever the condition says: "A = 1"
            // becomes "A = 1 and Dada_De_Baja = 0".
            condicion = vb::Trim(condicion).empty() ? std::string("Dada_De_Baja = 0") : condicion + " and Dada_De_Baja = 0";
            if (hayTexto) {
                // The brackets around the OR make the condition apply to both matches; without
                // them a hit on the first field would skip it. With no text, sentencia stays empty
                // and the common statement after the switch is used.
                sentencia = top + campos + " FROM " + desde + " with(nolock) WHERE (" + busqueda + " LIKE " +
                            Literal(patron) + " OR NUMERO_DOCUMENTO LIKE " + Literal(patron) + ")" +
                            conCondicion(" AND ");
            }
            break;
        case Familia::Proveedores:
        case Familia::Cuentas:
            campoDevuelto = "CODIGO";
            if (sinMascara) {
                aviso("No hay seleccionados campos personalizados para la consulta de Proveedores");
                return;
            }
            if (familia == Familia::Proveedores) {
                desde = "VT_PROVEEDORES";
                // Applies only when neither the caller nor the mask gave a condition; Cuentas
                // shares this branch but gets no such filter.
                if (vb::Trim(condicion).empty()) condicion = "Dada_De_Baja = 0";
            }
            break;
        case Familia::Articulos: {
            // Blanks alone do not count as part of the key here, hence the Trim.
            if (gExigeClaveConsultaLikeArticulos && vb::Trim(TextoBuscado).empty()) {
                forms::MsgBox("Atención, por la gran cantidad de Artículos existentes al consultar se debe ingresar al "
                              "menos parte de la clave...",
                              forms::vbOKOnly + forms::vbQuestion, "Aviso al Operador");
                return;
            }
            campoDevuelto = "IDARTICULO";
            conColeccion = true;
            std::string union_;
            // Prices by list live in V_MA_Precios, so the join is added only when the condition
            // names idlista; LEFT OUTER keeps the articles that have no price row.
            if (Contiene(condicion, "idlista"))
                union_ = " LEFT OUTER JOIN V_MA_Precios ON " + tabla + ".IdArticulo = V_MA_Precios.IdArticulo ";
            if (hayTexto && PorCodigo) {
                // A search by code replaces the whole condition, the mask's part included, and
                // matches IdArticulo in place of the mask's search field.
                condicion = "SUSPENDIDO = 0";
                busqueda = "IdArticulo";
            }
            // The image column is qualified with the table name when the mask's columns already
            // mention STK_MA_ARTICULOS.
            if (conImagen)
                campos += Contiene(campos, "STK_MA_ARTICULOS") ? ",STK_MA_ARTICULOS.RutaImagen " : ",RutaImagen ";
            if (Contiene(condicion, "idlista")) {
                // With a price list in the condition, the article's own price columns are read
                // from the list. Only the matched part is replaced, so "V_MA_ARTICULOS.PRECIO1"
                // becomes "V_MA_PRECIOS.PRECIO1", and the search goes on after the inserted text.
                for (const char* precio : {"STK_MA_ARTICULOS.PRECIO", "V_MA_ARTICULOS.PRECIO"}) {
                    for (size_t p = vb::FindNoCase(campos, precio); p != std::string::npos;
                         p = vb::FindNoCase(campos, precio, p)) {
                        campos.replace(p, std::string(precio).size(), "V_MA_PRECIOS.PRECIO");
                        p += std::string("V_MA_PRECIOS.PRECIO").size();
                    }
                }
            }
            const std::string base = top + campos + " FROM " + tabla + " with(nolock)" + union_;
            if (hayTexto) {
                // With the setting on, "tornillo 8" becomes "%tornillo%8%" and finds both parts in
                // that order anywhere in the field. With it off the pattern is "tornillo 8%", a
                // match from the start of the field. A search by code keeps its blanks.
                const bool contiene = vb::EqualsNoCase(vb::Trim(DatosCfg("UsaConsultaLIKE")), "SI");
                if (contiene) {
                    if (!PorCodigo) TextoBuscado = vb::Replace(TextoBuscado, " ", "%");
                    patron = "%" + vb::Trim(TextoBuscado) + "%";
                } else {
                    patron = vb::Trim(TextoBuscado) + "%";
                }
                sentencia = base + " WHERE " + busqueda + " LIKE " + Literal(patron) + conCondicion(" AND ");
            } else {
                sentencia = base + conCondicion(" where ");
            }
            break;
        }
        case Familia::Contactos:
            campoDevuelto = "idContacto";
            desde = "MA_CONTACTOS";
            break;
        case Familia::Calles:
            campoDevuelto = "STREET";
            if (vb::Trim(busqueda).empty()) busqueda = " STREET ";
            // A street lookup works even without a mask, falling back to the one column it
            // returns; Localidades does the same with three columns.
            if (vb::Trim(campos).empty() || vb::Trim(campos) == "*") campos = " STREET ";
            break;
        case Familia::Localidades:
            campoDevuelto = "LOCALIDAD";
            if (vb::Trim(busqueda).empty()) busqueda = " LOCALIDAD ";
            if (vb::Trim(campos).empty() || vb::Trim(campos) == "*") campos = " LOCALIDAD,PARTIDO,Cod_postal";
            break;
        case Familia::Destinatarios:
            campoDevuelto = "ID";
            conColeccion = true;
            // The three parts of the key are joined into one Id column, because the lookup hands
            // back one value; it is split again by position at the end.
            sentencia = "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios ";
            sentencia += hayTexto ? "WHERE Nombre LIKE " + Literal(patron) + conCondicion(" AND ") : conCondicion(" WHERE ");
            break;
        case Familia::Email:
            campoDevuelto = "EVENTO";
            desde = "V_MA_EMAIL";
            if (vb::Trim(busqueda).empty()) busqueda = "Evento";
            if (vb::Trim(campos) == "*") campos = "Evento";
            break;
        case Familia::Tropa:
            campoDevuelto = "DTE";
            conColeccion = true;
            if (sinMascara) {
                aviso("No hay seleccionados campos personalizados para la consulta");
                return;
            }
            busqueda = "DTe";
            campos += hayTexto ? ", id" : ",id";
            // Keep the order DTE, id: the last step of the function takes the second entry of
            // Valores as Adicional1.
            consulta.CmpsDevueltos->push_back("DTE");
            consulta.CmpsDevueltos->push_back("id");
            break;
        case Familia::Tecnicos:
        case Familia::Otra:
            // For a table with no rule of its own, the mask's search field is also the field whose
            // value is returned.
            campoDevuelto = familia == Familia::Tecnicos ? std::string("IDTECNICO") : busqueda;
            if (sinMascara) {
                aviso("No hay seleccionados campos personalizados para la consulta");
                return;
            }
            break;
    }

    // Common form for the families that built no statement of their own. Clients with no text and
    // no other condition give "SELECT TOP 1000 ... FROM VT_CLIENTES with(nolock) WHERE
    // Dada_De_Baja = 0".
    if (sentencia.empty()) {
        sentencia = top + campos + " FROM " + desde + " with(nolock)";
        sentencia += hayTexto ? " WHERE " + busqueda + " LIKE " + Literal(patron) + conCondicion(" AND ")
                              : conCondicion(" WHERE ");
    }

    // Hand-over to the lookup class.
    consulta.CampoDevuelto = campoDevuelto;
    ColeccionPtr ninguna;
    // Only Articulos, Destinatarios and Tropa pass the collection of returned fields; the others
    // pass an empty pointer.
    pasos.run([&] { consulta.ConsultaSearch(sentencia, conColeccion ? consulta.CmpsDevueltos : ninguna); });
    if (pasos.left()) return;
    Resultado = vb::Trim(consulta.ValorDevuelto);

    if (familia == Familia::Destinatarios && !Resultado.empty()) {
        const std::string id = consulta.ValorDevuelto;
        // Positions count from 1, and a part that starts past the end of the id gives "": with 20
        // characters, parte(21, 6) is empty.
        auto parte = [&](size_t desdeCaracter, size_t largo) {
            return desdeCaracter - 1 < id.size() ? vb::Trim(id.substr(desdeCaracter - 1, largo)) : std::string();
        };
        // Split by position before any trimming: a customer code written
        // with leading blanks keeps the other parts in place.
        Resultado = parte(5, 16);
        Adicional1 = parte(21, 6);
        Adicional2.clear();
        Adicional3 = parte(1, 4);
    }
    if (familia == Familia::Tropa) {
        // A cancelled lookup hands back no row: nothing to read.
        if (consulta.Valores && consulta.Valores->size() >= 2) Adicional1 = (*consulta.Valores)[1];
    }
}

// Finds the columns of Tabla by name and, when Consultar is true, runs the lookup. CampoDevuelto
// has two roles: it leaves as the key column's name without a lookup, and as the value the lookup
// returned with one. CampoExtra is only for the caller and takes no part in the statement.
void DefinicionConsulta(const std::string& Tabla, std::string& CampoDescripcion, std::string& CampoDevuelto,
                        std::string& CampoExtra, bool Consultar, const std::string& Condicion) {
    const std::string t = Tabla;
    auto pone = [&](const std::string& d, const std::string& k, const std::string& e) {
        CampoDescripcion = d;
        CampoDevuelto = k;
        CampoExtra = e;
    };
    const std::string u = vb::UCase(t);
    const std::string tres = u.substr(0, 3), seis = u.substr(0, 6);
    bool regla = true;
    // The first match wins, so exact names must stay above the prefix rules near the end.
    // TA_USUARIOS, for example, would otherwise be caught by "TA_" and get DESCRIPCION and CODIGO
    // instead of NOMBRE.
    if (Es(t, "V_TA_RETENCIONES")) {
        pone("Descripcion", "IdRetencion", "");
    } else if (Es(t, "V_TA_Cpte")) {
        pone("Descripcion", t, "");
    } else if (EnLista(t, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                           "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                           "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // The key normally follows from the name, so "V_TA_Rubros" gives "IDRubro"; the next two
        // lines override it for tables whose key does not follow that pattern.
        std::string clave = Derivada(t, 5);
        if (Es(t, "V_TA_CPRA_VTA")) clave = "IDCOND_CPRA_VTA";
        if (Es(t, "V_TA_TipoArticulo")) clave = "IDTIPO";
        pone(Es(t, "V_TA_Tecnicos") ? "NOMBRE" : "DESCRIPCION", clave, "");
    } else if (EnLista(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                           "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                           "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                           "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // P_TA_Areas keeps its final "s", giving "IDAreas", while P_TA_Grupos gives "IDGrupo".
        pone(Es(t, "P_MA_Empresas") ? "NombreEmpresa" : "Descripcion", Derivada(t, 5, !Es(t, "P_TA_Areas")), "");
    } else if (Es(t, "P_SINDICATOS")) {
        pone("Descripcion", "IdSindicato", "");
    } else if (Es(t, "P_TA_Funciones")) {
        // Uses SinDelante rather than Derivada so the final "s" stays: "IDFunciones".
        pone("DESCRIPCION", "ID" + SinDelante(t, 5), "");
    } else if (EnLista(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        // The prefix "TA_" has 3 characters, so the cut is 3 here and not 5 as for "V_TA_".
        pone("DESCRIPCION", Es(t, "TA_TipoArticulo") ? std::string("IDTIPO") : Derivada(t, 3), "");
    } else if (Es(t, "P_MA_Clientes")) {
        pone("RAZON_SOCIAL", "IDCLIENTE", "");
    } else if (Es(t, "TA_Cpte")) {
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (Es(t, "V_MA_ARTICULOS")) {
        pone("DESCRIPCION", Derivada(t, 5), "DESCRIPCION");
    } else if (Es(t, "MA_ARTICULOS")) {
        pone("DESCRIPCION", Derivada(t, 3), "DESCRIPCION");
    } else if (Es(t, "MA_MODELOS")) {
        pone("NOMBRE", "NOMBRE", "NOMBRE");
    } else if (Es(t, "MA_CHOFERES")) {
        pone("APELLIDO", "CODIGO", "NOMBRES");
    } else if (Es(t, "MA_DESTINATARIOS")) {
        pone("NOMBRE", "CODIGO", "NOMBRE");
    } else if (Es(t, "MA_VEHICULOS")) {
        pone("PATENTE", "PATENTE", "MODELO");
    } else if (Es(t, "MV_EJERCICIOS")) {
        pone("DESCRIPCION", "PERIODO", "DESCRIPCION");
    } else if (Es(t, "V_MV_REPARTO")) {
        pone("IDCOMPLEMENTO", "IDREPARTO", "FECHA");
    } else if (Es(t, "TA_USUARIOS")) {
        pone("NOMBRE", "NOMBRE", "");
    } else if (Es(t, "V_MA_PRECIOSCAB")) {
        pone("NOMBRE", "IDLISTA", "");
    } else if (tres == "TA_") {
        // Fallback for the remaining "TA_" tables; a table with other column names needs its own
        // branch above this one.
        pone("DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (tres == "MA_" && (seis == "MA_PRO" || seis == "MA_VEN" || seis == "MA_TRA" || seis == "MA_CON" ||
                                 seis == "MA_AGE")) {
        pone("Razon_Social", "Codigo", "Razon_Social");
    } else if (tres == "MA_" && seis == "MA_CLI") {
        pone("Razon_Social", "Codigo", "Codigo_sucursal");
    } else if (tres == "MA_") {
        pone("Descripcion", "Codigo", "Descripcion");
    } else if (tres == "[MA" && seis == "[MA_CA") {
        pone("nombre", "Codigo", "nombre");
    } else if (tres == "MV_" && seis == "MV_PRO") {
        pone("ASUNTO", "ID", "ASUNTO");
    } else {
        // No rule matched: the names the caller passed in stay as they are and are used if both
        // are filled.
        regla = false;
    }
    if (!Consultar) return;

    Lib_ClsCons3& consulta = gConsulta();
    ColeccionPtr ninguna;
    if (!regla && (vb::Trim(CampoDescripcion).empty() || vb::Trim(CampoDevuelto).empty())) {
        // No column names: the table's own query mask (or all its columns)
        // rather than a statement without columns.
        const SentenciaConsulta s = consulta.ArmaSentencia(Tabla, "", "", "");
        // There is no window to show, so the key is emptied and the caller does not take a column
        // name for a chosen value.
        if (!s.MostrarVentana) {
            CampoDevuelto.clear();
            return;
        }
        std::string clave = vb::Trim(CampoDevuelto);
        if (clave.empty()) {
            // Takes the key from the statement's own column list, and only when it starts with
            // "SELECT TOP "; otherwise clave stays empty.
            const size_t top = vb::FindNoCase(s.Sql, "SELECT TOP ");
            const size_t from = vb::FindNoCase(s.Sql, " FROM ");
            if (top == 0 && from != std::string::npos) {
                // "SELECT TOP " has 11 characters. From "SELECT TOP 1000 Codigo, Nombre FROM X"
                // this leaves "1000 Codigo, Nombre"; the next line drops the count up to the first
                // blank, and the split makes "Nombre" the key. The second column is preferred
                // because the statement built below also puts the key second; a single column is
                // used as it is.
                std::string lista = s.Sql.substr(11, from - 11);
                lista = SinDelante(lista, lista.find(' ') + 1);
                std::vector<std::string> columnas = vb::Split(lista, ",");
                clave = vb::Trim(columnas.size() > 1 ? columnas[1] : columnas[0]);
            }
        }
        consulta.CampoDevuelto = clave;
        consulta.ConsultaSearch(s.Sql, ninguna);
    } else {
        consulta.CampoDevuelto = CampoDevuelto;
        // Condicion is added as it comes, so here it must bring its own "where", unlike the
        // condition given to SubConsultaLike.
        consulta.ConsultaSearch("select " + CampoDescripcion + "," + CampoDevuelto + " from " + Tabla + " " + Condicion,
                                ninguna);
    }
    // From here on CampoDevuelto holds the value that came back, no longer a column name; it is ""
    // when the lookup returned none.
    CampoDevuelto = consulta.ValorDevuelto.empty() ? std::string() : consulta.ValorDevuelto;
}
