/*
 * Builds the dialog that turns comma-separated code lists into one SQL condition, Where. Form_Load
 * shows or hides parts by flags the caller must set before showing the dialog. Codes are typed, or
 * looked up for mCampoActual, the field that last had the focus, through the shared gConsulta
 * object and joined back into that field. Accepting runs ArmarWhere, which rebuilds Where from the
 * fields, and hides the dialog so its members can still be read; cancelling empties Where.
 */
#include "lookup/FrmFiltrosCarga.h"

#include <cctype>
#include <vector>

#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "lookup/Lib_ClsCons3.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Errors.h"
#include "runtime/Strings.h"
#include "startup/Styling.h"
#include "suite/Suite.h"

namespace {

struct DefinicionCampo {
    const char* dataField;
    const char* tag;
};

// In the order of the rows; the special field lives in its own frame.
// Indexes of TxtFields; the special field (4) lives in its own frame.
constexpr DefinicionCampo kCampos[] = {
    {"Familias", "FAMILIAS"}, {"Marcas", "MARCAS"}, {"Proveedores", "PROVEEDORES"},
    {"Rubros", "RUBROS"},     {"Especial", ""},     {"Articulos", "ARTICULOS"},
};

// Cuts at each comma and keeps empty pieces, so "A,,B" gives "A", "" and "B", and an empty text
// gives one empty piece. Blanks around a piece stay.
std::vector<std::string> Separa(const std::string& texto) {
    std::vector<std::string> partes;
    size_t inicio = 0;
    while (true) {
        size_t coma = texto.find(',', inicio);
        partes.push_back(texto.substr(inicio, coma == std::string::npos ? std::string::npos : coma - inicio));
        if (coma == std::string::npos) break;
        inicio = coma + 1;
    }
    return partes;
}

// A plain decimal number: optional sign, digits, at most one ".".
bool EsNumero(const std::string& texto) {
    size_t i = 0;
    if (i < texto.size() && (texto[i] == '-' || texto[i] == '+')) ++i;
    bool digitos = false, punto = false;
    for (; i < texto.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(texto[i]))) {
            digitos = true;
        } else if (texto[i] == '.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    // At least one digit is required, so "-" and "." fail while "12." and ".5" pass.
    return digitos;
}

}  // namespace

FrmFiltrosCarga::FrmFiltrosCarga() : forms::Form("FrmFiltrosCarga") {
    SetCaption("Filtros de Carga");
    SetBorderStyle(forms::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::vbStartUpScreen);
    SetKeyPreview(true);
    SetWidth(3900);
    SetHeight(3390);

    // The labels are 60 twips wider than designed, so " Proveedor:" clears its
    // border; the fields start that much later and end where designed.
    //                          Left   Top  Width Height  Caption                  TabIndex Container
    Place(lblCampo, 0,        {   45,  135,  960,  315, " Familia:"});
    Place(TxtFields, 0,       { 1020,  135, 2730,  315, "",                      1});
    Place(lblCampo, 1,        {   45,  540,  960,  315, " Marca:"});
    Place(TxtFields, 1,       { 1020,  540, 2730,  315, "",                      2});
    Place(lblCampo, 2,        {   45,  945,  960,  315, " Proveedor:"});
    Place(TxtFields, 2,       { 1020,  945, 2730,  315, "",                      3});
    Place(lblCampo, 3,        {   45, 1320,  960,  315, " Rubro:"});
    Place(TxtFields, 3,       { 1020, 1320, 2730,  315, "",                      4});
    Place(lblArt,             {   45, 1695,  960,  315, " Artículos:"});
    Place(TxtFields, 5,       { 1020, 1695, 2730,  315, "",                      5});
    Place(CmdAceptar,         {   75, 2025, 1230,  885, "&Aceptar",              6});
    Place(CmdConsultar,       { 1290, 2025, 1230,  885, "&Consultar",            7});
    Place(cmdCancelar,        { 2505, 2025, 1230,  885, "&Cancelar",             8});
    Place(cmdFiltrosFlias,    {   75, 2940, 3660,  285, "&Proponer Familias",    9});
    Place(FrmEspecial,        {   15,   30, 3795,  945, "Filtros de Carga"});
    Place(lblEspecial,        {  150,  345, 2940,  285, "IdForm Toma de Stock:", -1, &FrmEspecial});
    Place(TxtFields, 4,       {  150,  585, 3480,  285, "",                     10, &FrmEspecial});

    // The index ties TxtFields, kCampos and the handlers together, so the entries must stay in
    // control order. Campo finds a field by the DataField set here. Handlers capture i by value
    // because the loop is over when they run.
    for (int i = 0; i < 6; ++i) {
        const DefinicionCampo& d = kCampos[i];
        auto& campo = TxtFields(i);
        campo.SetDataField(d.dataField);
        campo.SetTag(d.tag);
        campo.OnGotFocus = [this, i] { TxtFields_GotFocus(i); };
        campo.OnKeyDown = [this, i](int& keyCode, int shift) { TxtFields_KeyDown(i, keyCode, shift); };
    }
    for (forms::Label& etiqueta : lblCampo) etiqueta.SetBorderStyle(1);
    lblArt.SetBorderStyle(1);
    FrmEspecial.SetBorderStyle(0);
    FrmEspecial.SetVisible(false);
    for (forms::CommandButton* b : {&CmdAceptar, &CmdConsultar, &cmdCancelar}) b->SetStyle(1);
    cmdFiltrosFlias.SetVisible(false);

    CmdAceptar.OnClick = [this] { CmdAceptar_Click(); };
    CmdConsultar.OnClick = [this] { CmdConsultar_Click(); };
    cmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
    cmdFiltrosFlias.OnClick = [this] { cmdFiltrosFlias_Click(); };
}

forms::TextBox& FrmFiltrosCarga::Campo(const std::string& dataField) {
    return TxtFields(suite::gControles().IndiceCampo(dataField, TxtFields));
}

void FrmFiltrosCarga::Form_Load() {
    // 1. The suite's icon and style.
    vb::PassOver([&] { AsignaIconoFormulario(*this); });
    // 2. The family proposal button.
    vb::PassOver([&] {
        if (!FiltrosFamilias) return;
        cmdFiltrosFlias.SetVisible(true);
        SetHeight(3615);
    });
    // 3. The special list.
    vb::PassOver([&] {
        if (!FiltroEspecial) return;
        FrmEspecial.SetVisible(true);
        // The frame now spans 30 to 1665, over the first four rows, which end at 1320 + 315 =
        // 1635; the articles row at 1695 stays clear. ArmarWhere still reads the fields in those
        // rows.
        FrmEspecial.SetHeight(1635);
        Campo("Especial").SetTabIndex(0);
    });
    // 4. The articles field.
    vb::PassOver([&] {
        lblArt.SetVisible(FiltroArticulos);
        Campo("Articulos").SetVisible(FiltroArticulos);
    });
}

void FrmFiltrosCarga::Form_KeyDown(int& keyCode, int /*shift*/) {
    if (keyCode == forms::vbKeyF5) CmdConsultar_Click();
}

// Kept because a click on "&Consultar" moves the focus to the button. The pointer is null until a
// field has had the focus.
void FrmFiltrosCarga::TxtFields_GotFocus(int index) { mCampoActual = &TxtFields(index); }

void FrmFiltrosCarga::TxtFields_KeyDown(int /*index*/, int& keyCode, int /*shift*/) {
    suite::gControles().PasaAlSiguiente(keyCode);
}

// The first clause starts with " where ", later ones with " and ": "A,B" for idfamilia in an empty
// Where gives " where idfamilia in ('A','B') ". The column goes in as it stands, so it must be a
// fixed name, not operator input.
void FrmFiltrosCarga::AgregaClausula(const std::string& columna, const std::string& texto) {
    std::string lista;
    for (const std::string& codigo : Separa(texto)) {
        if (!lista.empty()) lista += ",";
        lista += gDB().SQLValue(vb::Variant(codigo), "'");
    }
    Where += (Where.empty() ? " where " : " and ") + columna + " in (" + lista + ") ";
}

bool FrmFiltrosCarga::ArmarWhere(bool ConArticulos) {
    // 1.
    Where.clear();
    // Where and Cancelar start afresh because the article lookup also runs this method, and its
    // clauses must not pile up with those built on accept.
    Cancelar = false;
    // 2. The special list enters as numbers only.
    if (FiltroEspecial) {
        const std::string texto = Campo("Especial").Text();
        if (!vb::Trim(texto).empty()) {
            std::string lista;
            for (const std::string& item : Separa(texto)) {
                const std::string numero = vb::Trim(item);
                // Items are trimmed before the test, so "3, 5" becomes "in (3,5)". An empty item
                // is not a number: "3,,5" or a trailing comma rejects the whole list.
                if (!EsNumero(numero)) {
                    Where.clear();
                    return false;
                }
                if (!lista.empty()) lista += ",";
                lista += numero;
            }
            Where = " where " + EspecialName + " in (" + lista + ") ";
        }
    }
    // 3. Families lose every blank, in the field too.
    forms::TextBox& familias = Campo("Familias");
    if (!vb::Trim(familias.Text()).empty()) {
        std::string sinBlancos;
        for (char c : familias.Text())
            if (c != ' ') sinBlancos += c;
        // The field gets the text the clause uses, so a caller reading TxtFields sees the same
        // codes that Where compares.
        familias.SetText(sinBlancos);
        AgregaClausula("idfamilia", sinBlancos);
    }
    // 4-7. Brands, suppliers, rubros and articles keep their blanks.
    struct Clausula {
        const char* campo;
        const char* columna;
    };
    // ltrim drops leading blanks from the stored code, so a padded "  7" matches a typed "7". A
    // field holding nothing but blanks adds no clause.
    for (const Clausula& c : {Clausula{"Marcas", "ltrim(IdTipo)"}, Clausula{"Proveedores", "CUENTAPROVEEDOR"},
                              Clausula{"Rubros", "ltrim(IdRubro)"}}) {
        const std::string texto = Campo(c.campo).Text();
        if (!vb::Trim(texto).empty()) AgregaClausula(c.columna, texto);
    }
    // The article lookup passes false, so its list is not narrowed to the articles already in the
    // field.
    if (ConArticulos && FiltroArticulos) {
        const std::string texto = Campo("Articulos").Text();
        if (!vb::Trim(texto).empty()) AgregaClausula("ltrim(IdArticulo)", texto);
    }
    // 8. Articles on loan; the clause is closed in itself so further
    // conditions joined with " and " keep their meaning.
    if (SinComodato) {
        Where += (Where.empty() ? " where " : " and ") + std::string("(EnComodato = 0 or EnComodato is null) ");
    }
    // 9.
    if (!mProponerFamilias) FiltrosFamilias = false;
    return true;
}

void FrmFiltrosCarga::CmdAceptar_Click() {
    if (!ArmarWhere(true)) {
        forms::MsgBox(kMensajeEspecialNumerico, forms::vbInformation, "Aviso al operador");
        Campo("Especial").SetFocus();
        return;
    }
    Hide();
}

// Both flags are set before accepting because ArmarWhere turns FiltrosFamilias off unless
// mProponerFamilias is on.
void FrmFiltrosCarga::cmdFiltrosFlias_Click() {
    FiltrosFamilias = true;
    mProponerFamilias = true;
    CmdAceptar_Click();
}

void FrmFiltrosCarga::cmdCancelar_Click() {
    Cancelar = true;
    Where.clear();
    FiltrosFamilias = false;
    FiltroEspecial = false;
    mProponerFamilias = false;
    Hide();
}

// Families are looked up with a full SELECT shown as a tree; brands, suppliers and rubros with a
// bare table name that ArmaSentencia expands; articles with a SELECT narrowed by the other fields.
void FrmFiltrosCarga::CmdConsultar_Click() {
    forms::TextBox* campo = mCampoActual;
    if (!campo || campo->Tag().empty()) return;
    const std::string tag = vb::UCase(campo->Tag());

    std::string campoDevuelto, consulta;
    bool arbol = false;
    if (tag == "FAMILIAS") {
        campoDevuelto = "IDFAMILIA";
        consulta = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
        arbol = true;
    } else if (tag == "MARCAS") {
        campoDevuelto = "IdTipo";
        consulta = "V_TA_TIPOARTICULO";
    } else if (tag == "PROVEEDORES") {
        campoDevuelto = "CODIGO";
        consulta = "VT_PROVEEDORES";
    } else if (tag == "RUBROS") {
        campoDevuelto = "IdRubro";
        consulta = "V_TA_RUBROS";
    } else if (tag == "ARTICULOS") {
        // The article list follows the other fields typed so far.
        ArmarWhere(false);
        campoDevuelto = "IdArticulo";
        // Where is empty or already begins with " where ", so it can be appended directly; with
        // brand "7" it is " where ltrim(IdTipo) in ('7') ".
        consulta = "SELECT DESCRIPCION, IDARTICULO FROM V_MA_ARTICULOS " + Where;
    } else {
        return;
    }

    // The object is shared, and ConsultaSearch resets Checks and CampoDevuelto once its window has
    // closed, so both must be set again before each lookup.
    Lib_ClsCons3& consultas = gConsulta();
    consultas.Checks = true;
    consultas.CampoDevuelto = campoDevuelto;
    ColeccionPtr sinColumnas;
    consultas.ConsultaSearch(consulta, sinColumnas, "", "", "", "", arbol, campo->Text());

    // With Valores unset the field keeps its text. Otherwise the codes replace it, trimmed and
    // joined: " 12" and " 7" give "12,7", which Separa can take apart again.
    if (consultas.Valores) {
        std::string texto;
        for (const std::string& valor : *consultas.Valores) {
            if (!texto.empty()) texto += ",";
            texto += vb::Trim(valor);
        }
        campo->SetText(texto);
    }
    // The focus returns only if the field can take it. An Enter is then passed to the routine that
    // serves real key presses, so a lookup moves on as typing does.
    if (campo->IsEffectivelyVisible() && campo->IsEffectivelyEnabled()) {
        campo->SetFocus();
        int enter = forms::vbKeyReturn;
        suite::gControles().PasaAlSiguiente(enter);
    }
}
