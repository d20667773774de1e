/*
 * Fills a tree with the rows of a statement, lets the operator pick or check nodes, and leaves the
 * answer in public members before hiding. Form_Load serves as first load and as rebuild: a search
 * and the new-search button change Sql and call it again, while mSqlInicial keeps the statement of
 * the first load. Both builders end in ArmaArbol, which reads Sql. The node keys written there
 * carry the codes to CmdAceptar_Click, which turns them into the answer. Accepting and cancelling
 * hide the window instead of unloading it, so the caller can still read the result.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include <functional>
#include <map>

#include "ado/Connection.h"
#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "suite/Suite.h"

namespace {

// Key of the root and also the prefix of the row keys, so CodigoNodo must drop exactly as many
// characters as this text has. Code "0101" is stored under key "A0101".
constexpr const char* kClaveRaiz = "A";

// Drops a vb::RuntimeError; an exception of another type still reaches the caller. A return inside
// the step leaves the step, not the method around it.
void Silencioso(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const vb::RuntimeError&) {
    }
}

bool Contiene(const std::string& texto, const std::string& buscado) {
    return vb::FindNoCase(texto, buscado) != std::string::npos;
}

// A node's code: its key without the leading "A".
std::string CodigoNodo(const forms::Node& nodo) { return nodo.Key().substr(1); }

// An empty start matches any text, the empty one included.
bool EmpiezaCon(const std::string& texto, const std::string& inicio) {
    return texto.size() >= inicio.size() && vb::EqualsNoCase(texto.substr(0, inicio.size()), inicio);
}

}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree() : forms::Form("Lib_FrmCons3Tree") {
    SetCaption("Consulta...");
    SetBorderStyle(forms::vbSizableToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(forms::vbStartUpScreen);
    SetKeyPreview(true);
    SetWidth(6030);
    SetHeight(4950);

    //                          Left   Top  Width Height  Caption              TabIndex Container
    Place(picArbol,           {    0,    0, 5955, 4185});
    Place(CmbSearch, 0,       {    0,    0, 5895,  315, "",                  0, &picArbol});
    Place(TreeV,              {    0,  330, 5895, 3705, "",                  1, &picArbol});
    Place(picBotones,         {    0, 4095, 6180,  375});
    Place(CmdAceptar,         {  120,    0, 1695,  375, "&Aceptar",          2, &picBotones});
    Place(cmdCancelar,        { 2040,    0, 1695,  375, "&Cancelar",         3, &picBotones});
    Place(CmdNueva,           { 3915,    0, 1695,  375, "&Nueva Busqueda",   4, &picBotones});

    // The panels hold the controls; they take no focus of their own, so the
    // window opens in the search box.
    picArbol.SetBorderStyle(0);
    picArbol.SetTabStop(false);
    picBotones.SetBorderStyle(0);
    picBotones.SetTabStop(false);
    forms::ComboBox& combo = CmbSearch(0);
    combo.SetSorted(true);
    combo.SetToolTipText("F5 realiza nueva busqueda");
    // Keeps the selected node marked while the focus is in the search box, where typing moves the
    // selection.
    TreeV.SetHideSelection(false);
    CmdAceptar.SetDefault(true);
    cmdCancelar.SetCancel(true);

    combo.OnChange = [this] { CmbSearch_Change(); };
    // Picking an entry from the list raises Click rather than Change, so both lead to the same
    // node search.
    combo.OnClick = [this] { CmbSearch_Change(); };
    combo.OnKeyDown = [this](int& k, int s) { CmbSearch_KeyDown(k, s); };
    TreeV.OnNodeCheck = [this](forms::Node& n) { TreeV_NodeCheck(n); };
    TreeV.OnDblClick = [this] { CmdAceptar_Click(); };
    CmdAceptar.OnClick = [this] { CmdAceptar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
    CmdNueva.OnClick = [this] { CmdNueva_Click(); };
}

void Lib_FrmCons3Tree::Form_Load() {
    vb::ErrorSteps pasos("FORM_LOAD", ManejoErroresAsk());
    // Taken on the first load alone: when a search reloads the form, Sql already holds the
    // filtered text, and copying it would lose the statement CmdNueva_Click goes back to.
    if (mSqlInicial.empty()) mSqlInicial = Sql;
    // A new collection per load, so a rebuilt tree does not add to the answers gathered from the
    // previous one.
    pasos.run([&] { Valores = std::make_shared<ColeccionTextos>(); });
    pasos.run([&] {
        TreeV.Nodes().Clear();
        TreeV.SetCheckboxes(CheckBoxes);
    });
    pasos.run([&] {
        // Chosen by the statement the window was opened with: a search text
        // naming the family table does not change the builder.
        if (Contiene(mSqlInicial, "v_ta_familias")) {
            ArmarTreeVFamilias();
        } else {
            ArmarTreeVAutomatico();
        }
    });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    // Each family hangs under the longest family code that begins its own,
    // so a branch holds only its own sub-families.
    Sql = kSqlFamilias;
    ArmaArbol("ArmarTreeVFamilias");
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() { ArmaArbol("ArmarTreeVAutomatico"); }

// Builds the tree in one pass, with a map from codes to node keys. A parent must be read before
// its children: if "01" comes after "0101", then "0101" stays under the root, since placed nodes
// are not moved. The row order of the statement therefore shapes the tree.
void Lib_FrmCons3Tree::ArmaArbol(const char* rutina) {
    vb::ErrorSteps pasos(rutina, ManejoErroresAsk());
    // 1-2.
    pasos.run([&] {
        TreeV.Nodes().Clear();
        TreeV.SetLineStyle(1);
        TreeV.SetStyle(7);
    });
    pasos.run([&] { TreeV.Nodes().Add(kClaveRaiz, "Consulta...").SetExpanded(true); });
    if (pasos.left()) return;
    // 3.
    DB_Dll& db = gDB();
    ado::Recordset rs;
    pasos.run([&] { db.AbrirRecordset(Sql, rs, nullptr, 0, 1, -1, true); });
    if (pasos.left()) return;
    // 4-5. Codes already in the tree, by their text without trailing blanks.
    std::map<std::string, std::string> claves;
    // The empty code stands for the root, so the prefix search below ends here when nothing longer
    // fits.
    claves[""] = kClaveRaiz;
    // Starts as true so that a failure while testing the recordset leaves the loop unentered.
    bool fin = true;
    pasos.run([&] { fin = rs.State() == 0 || rs.Eof(); });
    while (!fin && !pasos.left()) {
        pasos.run([&] {
            const std::string codigo = suite::gUtil().ValorCampo(rs.Fields(0L)).toString();
            const std::string descripcion = suite::gUtil().ValorCampo(rs.Fields(1L)).toString();
            // "ab " and "AB" count as the same code in the map, while the node's key keeps the
            // code as it was read.
            const std::string propio = vb::UCase(vb::RTrim(codigo));
            // The parent: the longest code already in the tree that begins this one.
            std::string padre = kClaveRaiz;
            // Starts one character short of the full code, so a code is not taken as its own
            // parent. For "010102" with "01" and "0101" in the map, it tries "01010", then finds
            // "0101" and stops.
            for (size_t largo = propio.size(); largo-- > 0;) {
                auto it = claves.find(propio.substr(0, largo));
                if (it != claves.end()) {
                    padre = it->second;
                    break;
                }
            }
            const std::string clave = std::string(kClaveRaiz) + codigo;
            TreeV.Nodes().Add(padre, forms::tvwChild, clave, codigo + " - " + descripcion);
            // Recorded after Add, so a row whose node could not be added is not offered as a
            // parent to later rows. For a repeated code emplace keeps the first key.
            claves.emplace(propio, clave);
        });
        // A step of its own, so that a failure in adding a row does not by itself skip the
        // advance.
        pasos.run([&] { rs.MoveNext(); });
        pasos.run([&] { fin = rs.Eof(); });
    }
    Silencioso([&] {
        if (rs.State() != 0) db.CierraRecordset(rs);
    });
}

// Works from the top down: a child takes its parent's state before its own children are visited,
// which is how the new value reaches the lower levels. Direct children are level 1, so with a
// limit of 6 a node seven levels down keeps the state it had. Nothing is copied upwards.
void Lib_FrmCons3Tree::TreeV_NodeCheck(forms::Node& node) {
    if (!CheckBoxes) return;
    std::function<void(forms::Node&, int)> copia = [&](forms::Node& padre, int nivel) {
        if (nivel > kNivelesPropagacion) return;
        for (forms::Node* hijo : padre.Children()) {
            hijo->SetChecked(padre.Checked());
            copia(*hijo, nivel + 1);
        }
    };
    copia(node, 1);
}

// Selects the first node whose code or description begins with the typed text: "beb" finds "0101 -
// Bebidas" by its description. Without a match the selection stays where it was.
void Lib_FrmCons3Tree::CmbSearch_Change() {
    Silencioso([&] {
        const std::string texto = CmbSearch(0).Text();
        for (forms::Node& nodo : TreeV.Nodes()) {
            const std::string& t = nodo.Text();
            // Splits at the " - " that ArmaArbol writes between code and description. The root has
            // no hyphen, so its whole text counts as description.
            const size_t guion = t.find('-');
            const std::string codigo = guion == std::string::npos ? std::string() : vb::Trim(t.substr(0, guion));
            const std::string descripcion = vb::Trim(guion == std::string::npos ? t : t.substr(guion + 1));
            if (EmpiezaCon(codigo, texto) || EmpiezaCon(descripcion, texto)) {
                TreeV.SetSelectedItem(&nodo);
                nodo.EnsureVisible();
                return;
            }
        }
    });
}

void Lib_FrmCons3Tree::CmbSearch_KeyDown(int& keyCode, int /*shift*/) {
    Silencioso([&] {
        if (keyCode == forms::vbKeyF5) {
            Busqueda();
        } else if (keyCode == forms::vbKeyDown || keyCode == forms::vbKeyUp || keyCode == forms::vbKeyPageDown ||
                   keyCode == forms::vbKeyPageUp) {
            // Hands the focus to the tree, so that further arrow and page keys move through the
            // nodes.
            TreeV.SetFocus();
        }
    });
}

void Lib_FrmCons3Tree::Busqueda() {
    // The statement the window was opened with is split once; each search
    // adds one condition on Descripcion before its ORDER BY tail.
    if (!mBusqueda) mBusqueda.emplace(mSqlInicial);
    // Conditions add up: after "vino" and then "tinto" the statement asks for both, until
    // CmdNueva_Click clears them. The text must be read before the box is emptied below.
    mBusqueda->Agrega("Descripcion", "%" + CmbSearch(0).Text() + "%");
    Sql = mBusqueda->Texto();
    CmbSearch(0).SetText("");
    Form_Load();
}

// Checked nodes answer through Valores, a single choice through ValorDevuelto. When a step ends
// the routine, the window stays open.
void Lib_FrmCons3Tree::CmdAceptar_Click() {
    vb::ErrorSteps pasos("CmdAceptar_Click", ManejoErroresAsk());
    DB_Dll& db = gDB();
    const std::string tipo = vb::UCase(vb::Trim(CampoDevuelto));
    // The value of CampoDevuelto in the row of a table whose column equals the code.
    auto busca = [&](const std::string& tabla, const std::string& columna, const std::string& codigo,
                     std::string& valor) {
        ado::Recordset rs;
        // A missing row leaves valor untouched, which makes the answer of a single choice empty.
        if (!db.ExisteEnTabla(tabla, codigo, columna, &rs, 8, "", true)) return false;
        valor = suite::gUtil().ValorCampo(rs.Fields(CampoDevuelto)).toString();
        return true;
    };
    if (CheckBoxes) {
        // Cancelling resets the collection, so it can be null if the window is shown again without
        // a new load.
        if (!Valores) Valores = std::make_shared<ColeccionTextos>();
        for (forms::Node& nodo : TreeV.Nodes()) {
            if (!nodo.Checked()) continue;
            const std::string codigo = CodigoNodo(nodo);
            pasos.run([&] {
                if (tipo == "IDFAMILIA" || tipo == "CODIGO") {
                    // Here the code in the key is itself the answer and no table is read, unlike
                    // the single choice below.
                    Valores->push_back(vb::Trim(codigo));
                } else if (tipo == "IDPOSICION") {
                    std::string valor;
                    if (busca("MA_POSICIONES", "IDPOSICION", codigo, valor)) Valores->push_back(valor);
                }
            });
            if (pasos.left()) return;
        }
    } else {
        pasos.run([&] {
            // No node is current (none picked yet, or the tree was rebuilt
            // under the focus): the window closes without an answer.
            forms::Node* nodo = TreeV.SelectedItem();
            // Leaves this step alone; the Hide() at the end still runs and ValorDevuelto keeps its
            // value.
            if (!nodo) return;
            const std::string codigo = CodigoNodo(*nodo);
            std::string valor;
            if (tipo == "IDFAMILIA") {
                busca("@admin_V_TA_FAMILIAS", "IDFAMILIA", codigo, valor);
            } else if (tipo == "IDPOSICION") {
                busca("MA_POSICIONES", "IDPOSICION", codigo, valor);
            } else if (tipo == "CODIGO") {
                // MA_CUENTAS is asked when TA_CCOSTO has no such row, so a code present in both is
                // answered from TA_CCOSTO.
                if (!busca("TA_CCOSTO", "CODIGO", codigo, valor)) busca("MA_CUENTAS", "CODIGO", codigo, valor);
            } else {
                return;
            }
            ValorDevuelto = valor;
        });
        if (pasos.left()) return;
    }
    Hide();
}

// A null Valores tells a cancel from an accepted choice with nothing checked, which leaves an
// empty collection.
void Lib_FrmCons3Tree::cmdCancelar_Click() {
    ValorDevuelto.clear();
    CmpsDevueltos.reset();
    Valores.reset();
    Silencioso([&] { Hide(); });
}

void Lib_FrmCons3Tree::CmdNueva_Click() {
    // Back to the statement the window was opened with, with its own builder.
    Silencioso([&] {
        Sql = mSqlInicial;
        // Without this the next search would bring back the conditions of the earlier ones.
        if (mBusqueda) mBusqueda->Limpia();
        Form_Load();
    });
}

void Lib_FrmCons3Tree::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Closing with the title bar's button answers as "Cancelar" does.
    if (unloadMode == forms::vbFormControlMenu && Visible()) {
        cancel = true;
        cmdCancelar_Click();
    }
}

void Lib_FrmCons3Tree::Form_Unload(bool& /*cancel*/) {
    try {
        // A failure while emptying the tree is shown to the operator and does not stop the unload.
        TreeV.Nodes().Clear();
    } catch (const vb::RuntimeError& e) {
        forms::MsgBox(e.Description(), forms::vbCritical, "Aviso al Operador");
    }
}
