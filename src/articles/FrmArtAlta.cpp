/*
 * Builds the article entry window and runs its key, focus and command cycle. The constructor binds
 * each entry field to a column name, and later code finds fields through that name, so the
 * bindings must stand before the first reset. Loading calls Inicializa, which also runs after a
 * successful save and before a lookup in the master base. The accept key or leaving a field leads
 * to CampoValida, whose outcome is read from mError, while validarAlSalir_ keeps one visit from
 * validating twice. Saving and cancelling hand their result to the caller through pAceptar and
 * CodArtNuevo.
 */
#include "articles/FrmArtAlta.h"

#include <array>

#include "articles/ElCodigo.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "pricing/ProgramasSuite.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/FormValues.h"
#include "startup/Globals.h"
#include "startup/Settings.h"
#include "startup/WorkstationSettings.h"
#include "suite/App.h"
#include "suite/ClsFormularios.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"


namespace {

// The instance lives in a function-local static, so it is built on first use and both Instancia
// and LiberaInstancia reach the same pointer.
std::unique_ptr<FrmArtAlta>& InstanciaPrograma() {
    static std::unique_ptr<FrmArtAlta> instancia;
    return instancia;
}

// A setting counts as on just when its trimmed text is "SI" in either case: " si " gives true,
// while "S", "1" or a blank text gives false.
bool EsSi(const std::string& clave) { return vb::EqualsNoCase(vb::Trim(CfgDatos(clave)), "SI"); }

}  // namespace

// Creates the window when there is none, at the first call or after LiberaInstancia. The reference
// belongs to the static holder, so callers must not delete it.
FrmArtAlta& FrmArtAlta::Instancia() {
    auto& instancia = InstanciaPrograma();
    if (!instancia) instancia = std::make_unique<FrmArtAlta>();
    return *instancia;
}

// References obtained earlier from Instancia dangle after this call; ask Instancia again instead
// of keeping one.
void FrmArtAlta::LiberaInstancia() { InstanciaPrograma().reset(); }

// The answer depends on the name of the running executable, so renaming the program changes which
// price list Inicializa chooses.
bool FrmArtAlta::EsProgramaDeCompras() { return pricing::EsProgramaCompras(suite::App::EXEName()); }

FrmArtAlta::FrmArtAlta() : forms::Form("FrmArtAlta") {
    SetCaption("Articulos");
    SetBorderStyle(forms::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(forms::vbStartUpOwner);
    // With key preview the form sees keys before the focused control does, which lets F2, F5, F7
    // and ESC work from inside a text box.
    SetKeyPreview(true);
    SetWidth(11400);
    SetHeight(8220);

    //                                  Left   Top  Width Height  Caption / Text                         TabIndex
    Place(Label1,                     {  120,   60, 7200,  285, "Articulo inexistente...! - Opcion Alta Directa por Codigo de Barra"});
    Place(Label2,                     {  120,  360, 7200,  615, "Puede obtener los datos desde la base de codigos de barra (F7) o completar los datos y pulsar F2 para dar de alta el producto desde esta misma pantalla. El Rubro unidad y Marca pueden ser cambiados."});
    Place(Label9,                     {  120, 1095, 1935,  285, "Codigo de Barras"});
    Place(TxtFields, 8,               { 2160, 1065, 3015,  330, "",                                       0});
    Place(lblCampo, 0,                { 5280, 1095,  975,  285, "Codigo :"});
    Place(TxtFields, 0,               { 6240, 1065, 1935,  330, "",                                      14});
    Place(lblCampo, 1,                {  120, 1515, 1935,  285, "Descripcion"});
    Place(TxtFields, 1,               { 2160, 1485, 6015,  330, "",                                       1});
    Place(lblCampo, 2,                {  120, 1935, 1935,  285, "Precio de venta...."});
    Place(TxtFields, 2,               { 2160, 1905, 1455,  330, "",                                       2});
    Place(lblCampo, 7,                {  120, 2355, 1935,  285, "Costo......................"});
    Place(TxtFields, 7,               { 2160, 2325, 1455,  330, "",                                       3});
    Place(lblCampo, 9,                {  120, 2775, 1935,  285, "Alicuota de IVA......"});
    Place(TxtFields, 9,               { 2160, 2745, 1455,  330, "",                                       4});
    Place(lblUtilidad,                { 3840, 2775,  975,  285, "Utilidad"});
    Place(TxtFields, 10,              { 4800, 2745, 1215,  330, "",                                       5});
    Place(lblPreciosIva,              { 3840, 1935, 4335,  285, "El precios de Venta informado incluye IVA"});
    Place(lblCampo, 3,                {  120, 3195, 1935,  285, "Unidad Medida:"});
    Place(TxtFields, 3,               { 2160, 3165,  735,  330, "",                                       6});
    Place(TxtDesc, 2,                 { 2940, 3165, 5235,  330, "",                                       7});
    Place(lblCampo, 4,                {  120, 3615, 1935,  285, "Rubro:"});
    Place(TxtFields, 4,               { 2160, 3585,  735,  330, "",                                       8});
    Place(TxtDesc, 0,                 { 2940, 3585, 5235,  330, "",                                       9});
    Place(lblCampo, 5,                {  120, 4035, 1935,  285, "Marca"});
    Place(TxtFields, 5,               { 2160, 4005,  735,  330, "",                                      10});
    Place(TxtDesc, 1,                 { 2940, 4005, 5235,  330, "",                                      11});
    // Family field 6 and its description start at the same left and top (2160 and 2940, 4425) as
    // the supplier article row, field 11. They can share the place because both are hidden further
    // down; showing them needs a new position.
    Place(TxtFields, 6,               { 2160, 4425,  735,  330, "",                                      17});
    Place(TxtDesc, 3,                 { 2940, 4425, 5235,  330, "",                                      18});
    Place(lblCampo, 11,               {  120, 4455, 1935,  285, "Artículo Proveedor"});
    Place(TxtFields, 11,              { 2160, 4425, 3015,  330, "",                                      12});
    Place(lblCampo, 12,               {  120, 4875, 1935,  285, "Codigo Proveedor"});
    Place(TxtFields, 12,              { 2160, 4845, 1455,  330, "",                                      13});
    Place(lblDesc, 4,                 { 3660, 4875, 4515,  285, "..."});
    Place(TxtFields, 13,              { 2160, 5265, 6015,  330, "",                                      19});
    // Labels 0 to 3 are 100 wide and hidden below: they hold looked-up descriptions rather than
    // show them. MuestraExistente copies 0, 1 and 2 into the visible description boxes.
    Place(lblDesc, 0,                 { 8280, 3615,  100,  285, "..."});
    Place(lblDesc, 1,                 { 8280, 4035,  100,  285, "..."});
    Place(lblDesc, 2,                 { 8280, 3195,  100,  285, "..."});
    Place(lblDesc, 3,                 { 8280, 4455,  100,  285, "..."});
    Place(ChkFields, 0,               {  120, 5325, 2175,  285, "Exento de IVA",                         15});
    Place(ChkFields, 1,               { 2400, 5325, 2175,  285, "Producto para Balanza",                 16});
    Place(LblLista,                   {  120, 5745, 8055,  285, "LISTA:"});
    Place(LblProceso,                 {  120, 6105, 8055,  285, "..."});
    Place(ChkLimpiar,                 {  120, 6465, 2655,  285, "&Mantener valores al grabar",           20});
    Place(ChkBaseMaestra,             { 2880, 6465, 2175,  285, "Buscar en Base Maestra",                21});
    Place(ChkBuscarImagen,            { 5160, 6465, 1815,  285, "Descargar imagen ",                     22});
    Place(ChkOrdenDP,                 {  120, 6825, 2655,  285, "Descripcion y precio",                  23});
    Place(ChkControlPrecios,          { 2880, 6825, 2655,  285, "Modo control de precio. ",              24});
    Place(CmdAlta,                    {  120, 7245, 1935,  435, "[F2] Grabar",                           25});
    Place(CmdConsultar,               { 2160, 7245, 1935,  435, "[F5] Consultar",                        26});
    Place(CmdMaestro,                 { 4200, 7245, 2655,  435, "[F7] Obtener de Base Maestra",          27});
    Place(CmdCancelar,                { 6960, 7245, 1935,  435, "[ESC] Cancelar",                        28});
    // Two lines: the hint wraps in its width.
    Place(Label3,                     { 9000, 7335, 2295,  420, "Pulse ESC para cerrar esta pantalla. "});
    Place(Command1,                   { 9000, 7245,  300,  300, ""});
    Place(PicLogo,                    { 8400, 1065, 2775, 2535, ""});
    // Same rectangle as PicLogo; imglogo is hidden below, so it does not cover the picture box.
    Place(imglogo,                    { 8400, 1065, 2775, 2535, ""});
    Place(CmdPegar,                   { 8400, 3660,  675,  315, "PEGAR",                                 29});
    Place(CmdBuscar1,                 { 9135, 3660,  675,  315, "Buscar",                                30});
    Place(CmdGoogle,                  { 9870, 3660,  675,  315, "Google",                                31});
    Place(CmdQuitar1,                 {10605, 3660,  675,  315, "Quitar",                                32});
    Place(lblReferencia,              { 8400, 4080, 2880,  285, "PRECIOS DE REFERENCIA"});
    Place(ListView1,                  { 8400, 4380, 2880, 2640, ""});
    Place(lblMensaje,                 { 8400, 7035, 2880,  285, ""});

    // Bound columns, look-up tables and lengths of the entry fields.
    struct Enlace {
        int indice;
        const char* campo;
        const char* tabla;
        int largo;
    };
    // The index follows neither screen nor tab order: the barcode is field 8 with tab position 0,
    // the article code is field 0 with tab position 14. The column name given here is what Campo
    // searches for, so changing one breaks the calls that use it.
    for (const Enlace& e : {Enlace{0, "IdArticulo", "v_ma_articulos", 25}, Enlace{1, "Descripcion", "", 150},
                            Enlace{2, "Precio", "", 0}, Enlace{3, "IdUnidad", "V_ta_unidad", 4},
                            Enlace{4, "IdRubro", "v_ta_rubros", 4}, Enlace{5, "IdTipo", "v_ta_tipoArticulo", 4},
                            Enlace{6, "IdFamilia", "v_ta_familias", 4}, Enlace{7, "Costo", "", 0},
                            Enlace{8, "Codigo", "V_MA_ARTICULOS", 25}, Enlace{9, "TasaIVA", "", 0},
                            Enlace{10, "Utl_P1", "", 0}, Enlace{11, "CodigoArtProveedor", " ", 25},
                            Enlace{12, "CuentaProveedor", "vt_proveedores", 15},
                            Enlace{13, "RutaImagen", " ", 150}}) {
        forms::TextBox& campo = TxtFields(e.indice);
        campo.SetDataField(e.campo);
        campo.SetTag(e.tabla);
        campo.SetMaxLength(e.largo);
    }
    forms::Font negrita;
    negrita.Bold = true;
    for (int i : {1, 2, 8}) TxtFields(i).SetFont(negrita);
    Label9.SetFont(negrita);
    TxtFields(9).SetAlignment(forms::vbRightJustify);
    TxtFields(11).SetToolTipText("Este es el codigo de articulo que utiliza el proveedor");
    lblCampo(11).SetToolTipText("Este es el codigo de articulo que utiliza el proveedor");
    for (int i : {6, 13}) {
        TxtFields(i).SetVisible(false);
        TxtFields(i).SetEnabled(false);
    }
    // The loop above disabled both hidden fields; the picture path is enabled again but stays
    // invisible, so the family field alone remains disabled.
    TxtFields(13).SetEnabled(true);

    // Descriptions run rubro, brand, unit, family, while the code fields run unit 3, rubro 4,
    // brand 5, family 6. An index of one array therefore says nothing about the other; match them
    // by column.
    const std::array<const char*, 4> descCampos = {"IdRubro", "idTipo", "IdUnidad", "idFamilia"};
    const std::array<const char*, 3> descAyuda = {"Ingrese la descripcion del rubro", "Ingrese la descripcion de la Marca",
                                                  "Ingrese la descripcion de la Unidad de Medida"};
    for (int i = 0; i < 4; ++i) {
        TxtDesc(i).SetDataField(descCampos[i]);
        TxtDesc(i).SetTag("Descripcion");
        // descAyuda has three entries and the loop makes four rounds, so without the test the
        // family round would read past the array.
        if (i < 3) TxtDesc(i).SetToolTipText(descAyuda[i]);
    }
    TxtDesc(3).SetVisible(false);
    const std::array<const char*, 5> etiquetaCampos = {"IdRubro", "idTipo", "IdUnidad", "idFamilia", "CuentaProveedor"};
    const std::array<const char*, 5> etiquetaTags = {"Descripcion", "Descripcion", "descripcion", "Descripcion",
                                                     "RazonSocial"};
    for (int i = 0; i < 5; ++i) {
        lblDesc(i).SetDataField(etiquetaCampos[i]);
        lblDesc(i).SetTag(etiquetaTags[i]);
        // The supplier's name, label 4, is the one description shown as a label; the others appear
        // in TxtDesc or stay hidden.
        lblDesc(i).SetVisible(i == 4);
    }
    lblDesc(4).SetEnabled(false);
    ChkFields(0).SetDataField("Exento");
    ChkFields(1).SetDataField("Pesable");
    // Set before OnClick is attached below, so this default cannot overwrite the operator's stored
    // choice. Form_Load replaces it with that choice.
    ChkLimpiar.SetValue(forms::vbChecked);
    ChkControlPrecios.SetToolTipText("solo pide codigo de barra");
    lblPreciosIva.SetVisible(false);
    Command1.SetVisible(false);
    imglogo.SetVisible(false);
    PrepararListaPrecios(ListView1);
    lblMensaje.SetVisible(false);
    // One flag for each field index, 0 to 13. A field with a higher index needs a longer vector,
    // because the handlers use at(), which throws beyond the end.
    validarAlSalir_.assign(14, false);

    // Each handler captures its own copy of the index, so one set of methods serves the whole
    // array. The handlers also hold this, so the window must stay at its address while its
    // controls live.
    for (forms::TextBox& campo : TxtFields) {
        const int i = campo.Index();
        campo.OnGotFocus = [this, i] { TxtFields_GotFocus(i); };
        campo.OnLostFocus = [this, i] { TxtFields_LostFocus(i); };
        campo.OnKeyDown = [this, i](int& k, int s) { TxtFields_KeyDown(i, k, s); };
        campo.OnKeyPress = [this, i](int& k) { TxtFields_KeyPress(i, k); };
        campo.OnValidate = [this, i](bool& cancel) { TxtFields_Validate(i, cancel); };
    }
    CmdAlta.OnClick = [this] { CmdAlta_Click(); };
    CmdCancelar.OnClick = [this] { cmdCancelar_Click(); };
    CmdMaestro.OnClick = [this] { CmdMaestro_Click(); };
    CmdConsultar.OnClick = [this] { CmdConsultar_Click(); };
    Command1.OnClick = [this] { Command1_Click(); };
    ChkLimpiar.OnClick = [this] { ChkLimpiar_Click(); };
    CmdPegar.OnClick = [this] { CmdPegar_Click(); };
    CmdBuscar1.OnClick = [this] { CmdBuscar1_Click(); };
    CmdGoogle.OnClick = [this] { CmdGoogle_Click(); };
    CmdQuitar1.OnClick = [this] { CmdQuitar1_Click(); };
    ListView1.OnClick = [this] { ListView1_Click(); };
    ListView1.OnDblClick = [this] { ListView1_DblClick(); };
    ListView1.OnBeforeLabelEdit = [this](bool& cancel) { ListView1_BeforeLabelEdit(cancel); };

    // The services receive pointers to the window's own controls and to mRutaImagenes and mExiste,
    // so both sides read and write the same state. What is linked here must live as long as the
    // services use it.
    product_info::ControlesArticulo controles;
    controles.Ventana = this;
    controles.LblProceso = &LblProceso;
    controles.ChkBaseMaestra = &ChkBaseMaestra;
    controles.Label9 = &Label9;
    controles.TxtFields = &TxtFields;
    controles.TxtDesc = &TxtDesc;
    controles.lblDesc = &lblDesc;
    controles.imglogo = &imglogo;
    controles.PicLogo = &PicLogo;
    controles.ImageList1 = &ImageList1;
    controles.ListView1 = &ListView1;
    controles.lblMensaje = &lblMensaje;
    controles.mRutaImagenes = &mRutaImagenes;
    controles.mExiste = &mExiste;
    EnlazarControles(controles);

    for (forms::CheckBox* caja : {&ChkBaseMaestra, &ChkBuscarImagen, &ChkOrdenDP, &ChkControlPrecios}) {
        // caja is captured by value, so each handler keeps its own box after the loop. ChkLimpiar
        // is absent because its choice is stored separately by GrabaLimpiar.
        caja->OnClick = [this, caja] { ChkOpcion_Click(*caja); };
    }
}

// The index is looked up on each call, so code naming a column survives a renumbering of the
// fields. An unbound column raises an error, which callers either pass over or let through.
forms::TextBox& FrmArtAlta::Campo(const std::string& columna) {
    return TxtFields(suite::gControles().IndiceCampo(columna, TxtFields));
}

forms::TextBox& FrmArtAlta::DescripcionDe(const std::string& columna) {
    return TxtDesc(suite::gControles().IndiceCampo(columna, TxtDesc));
}

// VerRelacion has to run before the copies, which take whatever the labels hold at that moment.
// The two flags come last, so an error in an earlier step leaves the previous new or existing
// state in place.
void FrmArtAlta::MuestraExistente() {
    AsignarDatos();
    VerRelacion();
    DescripcionDe("IdRubro").SetText(lblDesc(0).Caption());
    DescripcionDe("idTipo").SetText(lblDesc(1).Caption());
    DescripcionDe("IdUnidad").SetText(lblDesc(2).Caption());
    mNuevo = vb::Variant(false);
    mExiste = true;
}

forms::Label& FrmArtAlta::EtiquetaDe(const std::string& columna) {
    return lblDesc(suite::gControles().IndiceCampo(columna, lblDesc));
}

forms::CheckBox& FrmArtAlta::CasillaDe(const std::string& columna) {
    return ChkFields(suite::gControles().IndiceCampo(columna, ChkFields));
}

// ---- Load, activation, reset -------------------------------------------------

void FrmArtAlta::Form_Load() {
    // DesdeConsulta is read here, so setting it after loading no longer hides the notice;
    // CmdAlta_Click still consults it to decide whether the window closes.
    if (DesdeConsulta) Label1.SetVisible(false);
    // Runs before the stored ChkLimpiar choice is read. On a first load the box still has its
    // checked default, so the reset blanks the article code and does not clear the whole form.
    Inicializa();
    mRutaImagenes = vb::Trim(CfgDatos("RutaImagenes"));
    // A starting value: the box is checked when a service setting exists. Form_Activate afterwards
    // reads the saved option of the same box.
    ChkBaseMaestra.SetValue(vb::Trim(CfgDatos("WSArticulos")).empty() ? forms::vbUnchecked : forms::vbChecked);
    ChkLimpiar.SetValue(LeeMantenerValores() ? forms::vbChecked : forms::vbUnchecked);
    mDigitosCodigo = 0;
    // Counts the letters C, in either case, of the barcode pattern: "XXCCcCXX" gives 4. A pattern
    // without a C, or a blank one, gives 5.
    for (char c : vb::Trim(CfgDatos("TIPOEAN"))) {
        if (c == 'C' || c == 'c') ++mDigitosCodigo;
    }
    if (mDigitosCodigo == 0) mDigitosCodigo = 5;
}

void FrmArtAlta::Form_Activate() {
    for (const char* nombre : {"ChkBuscarImagen", "ChkBaseMaestra", "ChkOrdenDP", "ChkControlPrecios"}) {
        // Each option is read in its own step, so one that fails leaves its box as it was and the
        // rest are still read.
        vb::PassOver([&] { LeeConfigFormulario(*this, "", nombre); });
    }
}

// Each block is passed over separately: an error ends just that block and the reset goes on. The
// order matters, since mRetail and mMaestroConIva are read first and used by later blocks.
void FrmArtAlta::Inicializa() {
    vb::PassOver([&] { mRetail = EsSi("RETAIL"); });
    vb::PassOver([&] {
        // With "Mantener valores" checked, the typed texts remain and just the article code is
        // blanked, so the next article does not inherit it. The blocks below still reset the tax
        // rate, three descriptions and the ChkFields boxes.
        if (ChkLimpiar.Value() != forms::vbChecked) {
            suite::gControles().LimpiaFormulario(*this);
        } else {
            Campo("IdArticulo").SetText("");
        }
    });
    vb::PassOver([&] {
        forms::TextBox& barra = Campo("Codigo");
        suite::gControles().SeleccionaTexto(barra);
        barra.SetFocus();
    });
    vb::PassOver([&] { PicLogo.Cls(); PicLogo.SetPicture({}); });
    vb::PassOver([&] {
        pIdLista.clear();
        mMaestroConIva = EsSi("MaestroArticuloConIva");
    });
    vb::PassOver([&] { lblPreciosIva.SetVisible(mMaestroConIva); });
    vb::PassOver([&] {
        // Comes after the previous block on purpose: in retail mode the tax notice is shown even
        // when mMaestroConIva has just hidden it.
        if (!mRetail) return;
        Campo("Precio").SetEnabled(true);
        Campo("Precio").SetVisible(true);
        Campo("Utl_P1").SetVisible(true);
        lblUtilidad.SetVisible(true);
        lblPreciosIva.SetVisible(true);
    });
    vb::PassOver([&] {
        // The setting is read while the rate is zero; once a rate is held, later resets reuse it,
        // so a changed PIVA does not arrive through this line. A rate of zero is read again at
        // each reset.
        if (mTasaIva == vb::Currency()) mTasaIva = CfgImporte("PIVA");
    });
    vb::PassOver([&] {
        if (EsProgramaDeCompras()) {
            LblLista.SetCaption("Lista: COMPRA");
            pIdLista.clear();
            // Leaves just this lambda: the purchases program keeps an empty pIdLista, and the
            // remaining reset steps still run.
            return;
        }
        // The list code is stored before its name is looked up, so a failed lookup keeps the code
        // and merely leaves the old caption. The lookup uses the code formatted to 4, the caption
        // the code as configured.
        pIdLista = CfgDatos("Velk_ListaPR");
        const vb::Variant nombre =
            gDB().DatosTablaParam("V_MA_PRECIOSCAB", vb::Variant(suite::gUtil().FormatoCodigo(std::string_view(pIdLista), 4)),
                                  "Nombre", "IdLista");
        LblLista.SetCaption("Lista: " + pIdLista + " " + vb::TextOf(nombre));
    });
    // Has to follow both the clearing of the form and the reading of mTasaIva, otherwise the field
    // would end up blank or show an unset rate.
    vb::PassOver([&] { Campo("TasaIva").SetText(vb::TextOf(vb::Variant(mTasaIva))); });
    vb::PassOver([&] {
        for (const char* c : {"IdRubro", "idTipo", "IdUnidad"}) DescripcionDe(c).SetText("");
        for (forms::CheckBox& caja : ChkFields) caja.SetValue(forms::vbUnchecked);
    });
    vb::PassOver([&] {
        LblProceso.SetBackColor(forms::vbWhite);
        LblProceso.SetCaption("");
        mGrabando = false;
    });
    // The working amounts return to zero on every reset, even when the price and cost texts were
    // kept on screen.
    mPrecioVenta = mCosto = mUtilidad = vb::Currency();
}

// Moves the caller's barcode into the field. CodArtNuevo is emptied because it is also the member
// the caller reads the result from, and the preset barcode must not pass for one.
void FrmArtAlta::PonerCodigo() {
    Campo("Codigo").SetText(vb::Trim(CodArtNuevo));
    CodArtNuevo.clear();
}

void FrmArtAlta::EnfocaProveedor() {
    // Setting the focus may fail, for instance when the field cannot take it at that moment; the
    // caller is not disturbed by that.
    vb::PassOver([&] { Campo("cuentaproveedor").SetFocus(); });
}

// ---- Keys and focus cycle -------------------------------------------------------

void FrmArtAlta::Form_KeyDown(int& keyCode, int /*shift*/) {
    switch (keyCode) {
    case forms::vbKeyF2: CmdAlta_Click(); break;
    case forms::vbKeyEscape: cmdCancelar_Click(); break;
    case forms::vbKeyF7: CmdMaestro_Click(); break;
    case forms::vbKeyF5: Consultar(); break;
    default: break;
    }
}

void FrmArtAlta::TxtFields_GotFocus(int Index) {
    vb::PassOver([&] {
        mIndiceCampo = static_cast<int16_t>(Index);
        forms::TextBox& campo = TxtFields(Index);
        campo.SetBackColor(static_cast<forms::Color>(gColorFondo));
        campo.SetForeColor(forms::vbBlack);
        suite::gControles().SeleccionaTexto(campo);
        // Opens a new visit: the field is due for validation on leaving until TxtFields_KeyDown or
        // TxtFields_Validate clears the flag.
        validarAlSalir_.at(Index) = true;
        // In price control mode an entry field that receives the focus passes it on to the
        // barcode, so the operator can scan one article after another.
        if (ChkControlPrecios.Value() == forms::vbChecked) Campo("Codigo").SetFocus();
    });
}

void FrmArtAlta::TxtFields_LostFocus(int Index) {
    vb::PassOver([&] {
        TxtFields(Index).SetBackColor(forms::vbWhite);
        TxtFields(Index).SetForeColor(forms::vbBlack);
    });
}

void FrmArtAlta::TxtFields_KeyPress(int Index, int& KeyAscii) {
    vb::PassOver([&] { suite::gControles().FiltraTecla(TxtFields(Index), KeyAscii); });
}

// Keys other than the accept keys return at once. After an accept key the field is validated, and
// with mError set the focus is not moved on, so the operator stays on the field to correct it.
void FrmArtAlta::TxtFields_KeyDown(int Index, int& KeyCode, int /*Shift*/) {
    if (!suite::gControles().EsTeclaAceptar(KeyCode)) return;
    // Validated once per visit: the focus moves a validation makes must not
    // validate the field again on leaving.
    validarAlSalir_.at(Index) = false;
    CampoValida(TxtFields(Index));
    if (mError) return;
    // With this option the description leads straight to the price, field 2. KeyCode is zeroed so
    // the key just used has no further effect, and the return skips the normal step to the next
    // field.
    if (Index == 1 && ChkOrdenDP.Value() == forms::vbChecked) {
        vb::PassOver([&] { TxtFields(2).SetFocus(); });
        KeyCode = 0;
        return;
    }
    suite::gControles().PasaAlSiguiente(KeyCode);
}

// Cancel is not touched, so validation does not hold the operator in the field. The flag is
// cleared before CampoValida, because focus moves made there could otherwise validate the field
// again.
void FrmArtAlta::TxtFields_Validate(int Index, bool& /*Cancel*/) {
    if (!validarAlSalir_.at(Index)) return;
    validarAlSalir_.at(Index) = false;
    // The description, field 1, is validated by the accept key alone, not by leaving the field.
    if (Index != 1) CampoValida(TxtFields(Index));
}

// ---- Commands ------------------------------------------------------------------------

void FrmArtAlta::CmdAlta_Click() {
    // Both flags are set before AltaArticulos runs. pAceptar is also true when the description was
    // blank or the save failed, so by itself it tells the caller that the operator chose to save,
    // not that a row was written.
    pAceptar = true;
    mGrabando = true;
    if (!vb::Trim(Campo("Descripcion").Text()).empty()) {
        AltaArticulos();
        if (!mError) {
            // The reset empties LblProceso and clears mGrabando, so the success message has to be
            // written after it.
            Inicializa();
            LblProceso.SetBackColor(forms::vbWhite);
            LblProceso.SetCaption("Se ha grabado correctamente el articulo " + CodArtNuevo);
        }
    }
    CodArtNuevo = vb::Trim(Label9.Tag());
    // Opened from a query, the window stays up for the next article; otherwise hiding it returns
    // control to the caller waiting on the modal window.
    if (!DesdeConsulta) Hide();
}

void FrmArtAlta::cmdCancelar_Click() {
    // Set before Hide, because the caller of the modal window reads pAceptar as soon as it is
    // hidden.
    pAceptar = false;
    Hide();
    Unload();
}

void FrmArtAlta::CmdMaestro_Click() {
    // Inicializa may clear the whole form, so the barcode is saved first and put back before it is
    // validated; without that the lookup would start from a blank code.
    std::string barra;
    vb::PassOver([&] { barra = Campo("Codigo").Text(); });
    vb::PassOver([&] { Inicializa(); });
    vb::PassOver([&] { Campo("Codigo").SetText(barra); });
    // Validated here, so not again on leaving the field.
    vb::PassOver([&] {
        const int indice = Campo("Codigo").Index();
        if (indice >= 0 && static_cast<size_t>(indice) < validarAlSalir_.size()) validarAlSalir_[indice] = false;
    });
    vb::PassOver([&] { CampoValida(Campo("Codigo")); });
}

void FrmArtAlta::CmdConsultar_Click() { Consultar(); }

void FrmArtAlta::Command1_Click() {
    bool error = false;
    std::string mensaje;
    ObtenerDescMaestra2025(Campo("Codigo").Text(), error, mensaje, false);
}

// Shared by the click and by Form_Unload, so the choice is stored in one way; Form_Load reads it
// back through LeeMantenerValores.
void FrmArtAlta::GrabaLimpiar() { GrabaMantenerValores(ChkLimpiar.Value() == forms::vbChecked); }

void FrmArtAlta::ChkLimpiar_Click() { GrabaLimpiar(); }

// The box's own name identifies the option, and Form_Activate reads the same four names. A box
// added to one list must be added to the other, or its choice is saved and not restored.
void FrmArtAlta::ChkOpcion_Click(forms::CheckBox& caja) { GrabaConfigFormulario(*this, "", caja.Name(), false); }

void FrmArtAlta::Form_Unload(bool& /*cancel*/) {
    GrabaConfigFormulario(*this, "", "", false);
    GrabaLimpiar();
}

// The namespace is required: an unqualified call would find this member and recurse. As an
// override it gives the product-information services the same code creation, and Valor comes back
// cleaned to them too.
std::string FrmArtAlta::ElCodigo(std::string& Tabla, std::string& Valor) { return articulos::ElCodigo(Tabla, Valor); }
