/*
 * Turns a table name or a statement into a modal pick list and hands back what was chosen.
 * ConsultaSearch has ArmaSentencia build the final SQL, shows it in a list or tree window, and
 * copies the answer into members such as ValorDevuelto and Valores. Callers set CampoDevuelto and
 * Checks on the shared gConsulta object just before the call, because a finished lookup clears
 * them. CheckOpciones, MenuOpciones and ConsultaDesdeArchivo fill the same list window with
 * ready-made rows instead of a query.
 */
#include "lookup/Lib_ClsCons3.h"

#include <cmath>
#include <functional>
#include <sstream>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/MascarasConsulta.h"
#include "runtime/Codepage.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

std::unique_ptr<Lib_ClsCons3>& Instancia() {
    static std::unique_ptr<Lib_ClsCons3> instancia;
    return instancia;
}

// Every step of the class runs with a failing step skipped.
void Paso(const std::function<void()>& paso) {
    // Only vb::RuntimeError is swallowed; other exceptions pass through. A failure also skips the
    // rest of the same lambda, so steps that must not depend on one another go in separate calls.
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    }
}

std::string DatosCfg(const std::string& clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS");
}

bool Contiene(const std::string& texto, const std::string& buscado) {
    return vb::FindNoCase(texto, buscado) != std::string::npos;
}

bool EnBlanco(const std::string& texto) { return vb::Trim(texto).empty(); }

// The fixed lists of tables without a mask record.
struct ListaFija {
    const char* tabla;
    // The list ends in a comma, like the one built column by column in ArmaSentencia, which drops
    // the last character of either.
    const char* campos;
    const char* busqueda;
};
constexpr ListaFija kListasFijas[] = {
    {"V_TA_Unidad", "Descripcion,IdUnidad,", "IdUnidad"},
    {"V_TA_DEPOSITO", "Descripcion,Unidad,IdDeposito,", "IdDeposito"},
    {"V_TA_STATUS", "Descripcion,Tipo,CodigoEstado,", "CodigoEstado"},
};

// The options of CheckOpciones / MenuOpciones and the lines of a file in
// the list window; the answer comes back as the window left it.
struct Opciones {
    std::unique_ptr<Lib_FrmCons3> ventana = std::make_unique<Lib_FrmCons3>();

    void Prepara(const std::string& titulo, bool checks) {
        Lib_FrmCons3& v = *ventana;
        Paso([&] { v.SetCaption(titulo); });
        Paso([&] { v.CmdNueva.SetVisible(false); });
        v.OrdenarPorLwv = true;
        v.Sql.clear();
        v.gConnString.clear();
        v.CampoDevuelto = titulo;
        v.CheckBoxes = checks;
        Paso([&] { v.Load(); });
        Paso([&] { v.ListView1.SetCheckboxes(checks); });
        Paso([&] { v.CmbSearch(0).SetWidth(v.ListView1.Width()); });
        Paso([&] {
            v.ListView1.ColumnHeaders().Clear();
            v.ListView1.ColumnHeaders().Add("", titulo, v.ListView1.Width());
        });
        Paso([&] {
            // Rows appear sorted by their text, not in the order they were added, so a caller must
            // go by the returned text and not by a position.
            v.ListView1.SetSortKey(0);
            v.ListView1.SetSorted(true);
        });
    }

    void Muestra(size_t largo) {
        Lib_FrmCons3& v = *ventana;
        Paso([&] {
            // Allows 120 units a character, capped at the screen: 30 characters give 3600, while a
            // very long line gets the screen's width.
            const long ancho = static_cast<long>(largo) * 120;
            const int pantalla = forms::Host().ScreenWidth();
            v.SetWidth(ancho < pantalla ? static_cast<int>(ancho) : pantalla);
        });
        Paso([&] { v.Refresh(); });
        Paso([&] { v.Show(forms::vbModal); });
    }

    ~Opciones() {
        // An exception leaving a destructor would end the program, so a failing Unload is caught.
        // The callers' return values are copied out before this runs.
        try {
            ventana->Unload();
        } catch (const vb::RuntimeError&) {
        }
    }
};

}  // namespace

Lib_ClsCons3& gConsulta() {
    if (!Instancia()) Instancia() = std::make_unique<Lib_ClsCons3>();
    return *Instancia();
}

// References obtained earlier from gConsulta dangle after this. The next gConsulta call builds a
// new object.
void ResetConsulta() { Instancia().reset(); }

// These settings are read once per object, so a change shows after ResetConsulta; the row limit is
// read for each statement instead.
Lib_ClsCons3::Lib_ClsCons3() {
    Paso([&] { MuestraStock = DatosCfg("MostrarStockenConsultas"); });
    vb::Variant* niveles[] = {&StkNivel1, &StkNivel2, &StkNivel3, &StkNivel4};
    for (int i = 0; i < 4; ++i) {
        Paso([&] {
            // Index 0 reads "Stk_Nivel1" into StkNivel1, and so on up to 4. An empty setting
            // becomes the number 0 rather than an empty text.
            const std::string texto = DatosCfg("Stk_Nivel" + std::to_string(i + 1));
            *niveles[i] = texto.empty() ? vb::Variant(0) : vb::Variant(texto);
        });
    }
    Paso([&] { mUsaConsultaLike = vb::EqualsNoCase(vb::Trim(DatosCfg("UsaConsultaLike")), "SI"); });
}

Lib_ClsCons3::~Lib_ClsCons3() = default;

// Leaves the object unchanged, though it may query the database, read the mask file or show a
// message. A text containing SELECT is used as the statement; otherwise the name is expanded from
// its mask record or, lacking one, by sinMascara. The result also carries the adjusted condition
// and search column.
SentenciaConsulta Lib_ClsCons3::ArmaSentencia(const std::string& Sql, const std::string& CampoBusqueda,
                                              const std::string& Where, const std::string& SentenciaOpcional) {
    SentenciaConsulta r;
    r.CampoBusqueda = CampoBusqueda;
    r.Where = Where;

    // 1. Condition wrap.
    Paso([&] {
        // The brackets keep an "or" in the condition from mixing with what is joined to it: "a=1
        // or b=2" becomes " (a=1 or b=2) ". A condition that already starts with a bracket is left
        // alone.
        if (vb::Trim(r.Where).size() > 1 && r.Where.front() != '(') r.Where = " (" + r.Where + ") ";
    });
    // 2. Row limit.
    long n = 1000;
    Paso([&] {
        const double numero = NumeroConfiguracion(vb::Trim(DatosCfg("TopConsArt"))).value_or(0);
        // A setting without a number counts as 0 and keeps 1000, as does 0.4, which rounds to 0.
        // Halves go to the even number by default, so 2.5 gives 2.
        const long redondeado = static_cast<long>(std::nearbyint(numero));
        if (redondeado != 0) n = redondeado;
    });
    const std::string top = "SELECT TOP " + std::to_string(n) + " ";

    auto sinMascara = [&](const std::string& tabla) {
        // 6.1 The caller's own statement for a table without a mask.
        if (!SentenciaOpcional.empty()) {
            // The caller's statement is taken whole: it gets no row limit, condition or order from
            // here.
            r.Sql = SentenciaOpcional;
            return;
        }
        // 6.2 Fixed lists, or every column of the table.
        std::string campos;
        std::string busqueda = r.CampoBusqueda;
        bool fija = false;
        for (const ListaFija& l : kListasFijas) {
            if (vb::EqualsNoCase(vb::Trim(tabla), l.tabla)) {
                campos = l.campos;
                busqueda = l.busqueda;
                fija = true;
            }
        }
        if (!fija) {
            Paso([&] {
                ado::Recordset rs;
                std::string consulta = "select top 1 * from " + tabla;
                gDB().AbrirRecordset(consulta, rs, nullptr, 0, 1);
                // With the recordset closed no columns are gathered, so the statement falls back
                // to " * " and the caller's search column stays.
                if (rs.State() == 0) return;
                const bool primeroSiempre =
                    vb::EqualsNoCase(tabla, "v_mv_mutuales") || vb::EqualsNoCase(tabla, "V_MV_TROPA_STOCK");
                ado::Fields columnas = rs.Fields();
                // Columns are put in front, so the list comes out reversed. The first one kept is
                // the order column until a description, name or detail column takes over: ID,
                // CODIGO, NOMBRE gives "NOMBRE,CODIGO," ordered by NOMBRE, with ID skipped.
                for (long i = 0; i < columnas.Count(); ++i) {
                    const std::string nombre = columnas.Item(i).Name();
                    const std::string mayus = vb::UCase(nombre);
                    if (mayus == "ID" || mayus == "FECHAHORA_MODIFICACION" || mayus == "FECHAHORA_GRABACION") {
                        if (!primeroSiempre) continue;
                        campos = nombre + "," + campos;
                        busqueda = nombre;
                    } else if (mayus == "DESCRIPCION" || mayus == "NOMBRE" || mayus == "DETALLE") {
                        campos = nombre + "," + campos;
                        busqueda = nombre;
                    } else {
                        if (campos.empty()) busqueda = nombre;
                        campos = nombre + "," + campos;
                    }
                }
                gDB().CierraRecordset(rs);
            });
        }
        r.CampoBusqueda = busqueda;
        if (!campos.empty()) campos.pop_back();
        if (campos.empty()) campos = " * ";
        // 6.3 A table the database does not know has no columns and no order
        // column: the statement then names none.
        r.Sql = top + campos + " FROM " + tabla + (EnBlanco(r.Where) ? "" : " WHERE ") + " " + r.Where;
        if (!EnBlanco(r.CampoBusqueda)) r.Sql += " ORDER BY " + r.CampoBusqueda;
    };

    // 3. Source of the statement.
    if (Contiene(Sql, "SELECT")) {
        // 4. The caller's statement.
        r.Sql = Sql;
        if (Contiene(r.Sql, "V_MA_ARTICULOS"))
            r.Sql = suite::gUtil().ReemplazaCadena(r.Sql, "V_MA_ARTICULOS", "VT_MA_ARTICULOS");
        if (!EnBlanco(r.Where)) {
            if (!Contiene(r.Where, "WHERE")) r.Where = " WHERE " + r.Where;
            r.Sql += r.Where;
        }
    } else if (!gUsarMascarasConsultas) {
        sinMascara(Sql);
    } else if (!ExisteArchivo(gRutaMascaraConsultas)) {
        // 5.1 No mask file: the bare name goes to the window.
        r.Sql = Sql;
    } else {
        // 5.2 The first record of the table.
        RegistroMascaraConsulta mascara;
        bool hallada = false;
        Paso([&] { hallada = BuscaMascara(gRutaMascaraConsultas, Sql, mascara); });
        if (!hallada) {
            sinMascara(Sql);
        } else {
            std::string tabla = RegistroMascaraConsulta::Limpia(mascara.Tabla);
            // Mask columns are separated by bars: "|NOMBRE|CODIGO|" becomes ",NOMBRE,CODIGO," and
            // then, with one comma cut from each end, "NOMBRE,CODIGO".
            std::string campos = vb::Trim(suite::gUtil().ReemplazaTexto(mascara.Campos, "|", ","));
            if (!campos.empty() && campos.front() == ',') campos.erase(0, 1);
            if (!campos.empty() && campos.back() == ',') campos.pop_back();
            if (campos.empty()) campos = "*";
            if (r.CampoBusqueda.empty()) {
                const size_t coma = campos.find(',');
                // Without a search column from the caller the first mask column serves, provided
                // there are at least two. A lone column or "*" has no comma, so the operator is
                // told and no window opens.
                if (coma == std::string::npos) {
                    forms::MsgBox("Debe configurar la consulta para esta tabla", forms::vbInformation,
                                  "Aviso al operador");
                    r.MostrarVentana = false;
                    return r;
                }
                r.CampoBusqueda = campos.substr(0, coma);
            }
            std::string condicion = RegistroMascaraConsulta::Limpia(mascara.Condicion);
            // The record's condition comes first, the caller's next and the table's default last,
            // so "Dada_De_Baja = 0" applies only when both others are blank.
            if (EnBlanco(condicion) && !EnBlanco(r.Where)) condicion = r.Where;
            if (vb::EqualsNoCase(tabla, "VT_PROVEEDORES") || vb::EqualsNoCase(tabla, "VT_CLIENTES")) {
                if (EnBlanco(condicion)) condicion = "Dada_De_Baja = 0";
            } else if (vb::EqualsNoCase(tabla, "V_MA_ARTICULOS")) {
                tabla = "VT_MA_ARTICULOS";
                if (EnBlanco(condicion)) condicion = "SUSPENDIDO = 0";
            }
            const std::string where = EnBlanco(condicion) ? "" : " WHERE ";
            if (!r.CampoBusqueda.empty()) {
                r.Sql = top + campos + " FROM " + tabla + "  with(nolock) " + where + condicion + " ORDER BY " +
                        r.CampoBusqueda;
            } else {
                r.Sql = top + campos + " FROM " + tabla + " with(nolock) " + where + condicion;
            }
        }
    }
    // The list window is asked to order the rows itself only if the statement does not.
    r.OrdenarPorLwv = !Contiene(r.Sql, "ORDER BY");
    return r;
}

void Lib_ClsCons3::ConsultaSearch(const std::string& Sql, ColeccionPtr& CmpsDevueltos, const std::string& Clave,
                                  const std::string& CampoBusqueda, const std::string& Where,
                                  const std::string& SentenciaOpcional, bool TreeView,
                                  const std::string& ValoresDefault) {
    // Copies let a caller pass literals; the adjusted search column and condition are then
    // dropped.
    std::string campo = CampoBusqueda;
    std::string where = Where;
    ConsultaSearch(Sql, CmpsDevueltos, Clave, campo, where, SentenciaOpcional, TreeView, ValoresDefault);
}

void Lib_ClsCons3::ConsultaSearch(const std::string& Sql, ColeccionPtr& CmpsDevueltos, const std::string& Clave,
                                  std::string& CampoBusqueda, std::string& Where,
                                  const std::string& SentenciaOpcional, bool TreeView,
                                  const std::string& ValoresDefault) {
    // 1-6.
    const SentenciaConsulta s = ArmaSentencia(Sql, CampoBusqueda, Where, SentenciaOpcional);
    // The adjusted values go back to the caller: for a table name, "IdZona = 3" returns as "
    // (IdZona = 3) ".
    CampoBusqueda = s.CampoBusqueda;
    Where = s.Where;
    if (!s.MostrarVentana) return;

    // 7. A new window for this lookup, released before returning.
    if (TreeView) {
        auto arbol = std::make_unique<Lib_FrmCons3Tree>();
        arbol->Sql = s.Sql;
        arbol->CampoDevuelto = CampoDevuelto;
        arbol->CheckBoxes = Checks;
        Valores.reset();
        Paso([&] { arbol->Show(forms::vbModal); });
        ValorDevuelto = arbol->ValorDevuelto;
        Valores = arbol->Valores;
        Checks = false;
        Paso([&] { arbol->Unload(); });
    } else {
        auto lista = std::make_unique<Lib_FrmCons3>();
        Lib_FrmCons3& v = *lista;
        v.StkNivel1 = StkNivel1;
        v.StkNivel2 = StkNivel2;
        v.StkNivel3 = StkNivel3;
        v.StkNivel4 = StkNivel4;
        v.MuestraStock = MuestraStock;
        v.CfgUsaConsultaLIKE = mUsaConsultaLike;
        v.OrdenarPorLwv = s.OrdenarPorLwv;
        v.FiltroInicial = Clave;
        v.CampoBusqueda = s.CampoBusqueda;
        v.Sql = s.Sql;
        if (gConnString.empty()) gConnString = gDB().gConnString;
        v.gConnString = gConnString;
        v.CampoDevuelto = CampoDevuelto;
        v.CheckBoxes = Checks;
        v.UsaCantidades = UsaCantidades;
        v.ValoresDefault = ValoresDefault;
        v.CmpsDevueltos = CmpsDevueltos;
        Valores.reset();
        Cantidades.reset();
        if (Checks) {
            // The first list opens with no row checked.
            Paso([&] { v.Load(); });
            Paso([&] {
                for (forms::ListItem& item : v.ListView1.ListItems()) item.SetChecked(false);
            });
        }
        Paso([&] { v.Show(forms::vbModal); });
        Checks = false;
        // The answers are taken over before the window is unloaded; resetting its pointers below
        // leaves the object's own in place.
        Valores = v.Valores;
        Cantidades = v.Cantidades;
        ValorDevuelto = v.ValorDevuelto;
        v.CampoDevuelto.clear();
        v.Valores.reset();
        v.Cantidades.reset();
        Paso([&] { v.Unload(); });
    }

    // 8. Nothing of this call stays for the next one.
    CampoDevuelto.clear();
    // The caller's collection is emptied even if others share it, and the caller's pointer is then
    // dropped. When the argument is the object's own CmpsDevueltos, the collection is emptied but
    // kept.
    if (CmpsDevueltos) CmpsDevueltos->clear();
    if (&CmpsDevueltos != &this->CmpsDevueltos) CmpsDevueltos.reset();
}

// Options carry a leading state character: "1Rojo" appears checked as "Rojo", "0Azul" unchecked as
// "Azul". The answer is left in Valores, and the return value is an empty text.
std::string Lib_ClsCons3::CheckOpciones(const std::string& Titulo, const ColeccionPtr& /*CmpsDevueltos*/,
                                        const std::vector<std::string>& Opc) {
    Opciones o;
    o.Prepara(Titulo, true);
    size_t largo = static_cast<size_t>(vb::Len(Titulo));
    Paso([&] {
        for (const std::string& opcion : Opc) {
            // The first character tells the state and is not shown.
            forms::ListItem& item = o.ventana->ListView1.ListItems().Add("", vb::Mid(opcion, 2));
            item.SetChecked(!opcion.empty() && opcion.front() == '1');
            largo = std::max(largo, static_cast<size_t>(vb::Len(opcion)));
        }
    });
    o.Muestra(largo);
    Valores = o.ventana->Valores;
    return {};
}

std::string Lib_ClsCons3::MenuOpciones(const std::string& Titulo, const std::vector<std::string>& Opc) {
    Opciones o;
    o.Prepara(Titulo, false);
    size_t largo = static_cast<size_t>(vb::Len(Titulo));
    Paso([&] {
        for (const std::string& opcion : Opc) {
            o.ventana->ListView1.ListItems().Add("", opcion);
            largo = std::max(largo, static_cast<size_t>(vb::Len(opcion)));
        }
    });
    o.Muestra(largo);
    return o.ventana->ValorDevuelto;
}

std::string Lib_ClsCons3::ConsultaDesdeArchivo(const std::string& Titulo, const std::string& QueArchivo,
                                               const std::string& /*Separador*/) {
    if (!ExisteArchivo(QueArchivo)) {
        forms::MsgBox("No existe el archivo " + QueArchivo + " que desea consultar consulta ", forms::vbOKOnly,
                      suite::App::Title());
        return {};
    }
    Opciones o;
    o.Prepara(Titulo, false);
    size_t largo = static_cast<size_t>(vb::Len(Titulo));
    Paso([&] {
        std::string ruta = QueArchivo;
        ruta.erase(std::remove(ruta.begin(), ruta.end(), '"'), ruta.end());
        // A FIFO named in between is read as empty, never waited on.
        std::istringstream archivo(vb::ReadRegularFile(ruta).value_or(std::string()));
        std::string linea;
        while (std::getline(archivo, linea)) {
            // getline stops at the line feed, so a file with CR LF endings leaves a carriage
            // return to drop.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            // The bytes are taken as Windows-1252 and converted first, so the length measured
            // below is that of the text shown.
            linea = vb::Cp1252ToUtf8(linea);
            o.ventana->ListView1.ListItems().Add("", linea);
            largo = std::max(largo, static_cast<size_t>(vb::Len(linea)));
        }
    });
    o.Muestra(largo);
    return o.ventana->ValorDevuelto;
}
