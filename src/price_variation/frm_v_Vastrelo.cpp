// The window's controls, one design record each, and the wiring of their
// events to the handlers.

#include "price_variation/frm_v_Vastrelo.h"

#include <algorithm>

#include "price_variation/VastreloTextos.h"

using forms::Layout;

// Builds the whole window in four steps whose order matters: form and tab strip, one Place per
// control, starting looks and values, then the handlers. Containers are placed before the controls
// that name them. The handlers come last, so the starting values set here cannot run them, and the
// tab index of the strip is worked out only once every control has its own. No settings are read
// here, so the price classes start under their default names.
frm_v_Vastrelo::frm_v_Vastrelo() : forms::Form("frm_v_Vastrelo") {
    SetCaption(vastrelo::kTituloVentana);
    SetBorderStyle(forms::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetKeyPreview(true);
    SetWidth(7440);
    SetHeight(8640);

    // The page count is set first, so pages 0 and 1 exist before their captions are given and
    // before any record names them as its last value.
    SSTab1.SetTabs(2);
    SSTab1.SetTabCaption(0, vastrelo::kTabVariaciones);
    SSTab1.SetTabCaption(1, vastrelo::kTabRedondeo);
    forms::SSTab* const t = &SSTab1;

    //                            Left   Top  Width Height  Caption / Text                           Tab  Container
    Place(Kelvast1,            {    0,    0, 7440,  660});
    Place(SSTab1,              {   60,  720, 7320, 6900, "",                                        0});
    Place(Label7,              {   60, 7680, 7320,  480, vastrelo::kAvisoBackup});
    Place(sbStatusBar,         {    0, 8265, 7440,  375});

    // Tab 0: the variation.
    Place(LblTitulo,           {  120,  420, 6990,  300, "",                                       -1, t, 0});
    Place(OptTipoAplic, 0,     {  240,  840, 2200,  255, "&Aplicar Porcentaje %",                    1, t, 0});
    Place(OptTipoAplic, 1,     { 2520,  840, 2400,  255, "Aplicar &Política de Precios",             2, t, 0});
    Place(OptTipoAplic, 2,     { 4980,  840, 2100,  255, "Aplicar &Sobre Markup",                    3, t, 0});
    Place(Label1, 0,           {  240, 1260, 1800,  255, vastrelo::kRotuloPorcentaje,               -1, t, 0});
    Place(TxtFields,           { 2100, 1215, 1200,  315, "",                                         4, t, 0});
    // Shares its place with Label1(0), as txtPolitica does with TxtFields (both at 2100, 1215):
    // percentage and policy are alternatives on one row, and only one set may be visible at a
    // time.
    Place(Label1, 1,           {  240, 1260, 1800,  255, "Política",                                -1, t, 0});
    Place(txtPolitica,         { 2100, 1215,  800,  315, "",                                         5, t, 0});
    Place(lblDescPolitica,     { 3000, 1260, 4000,  255, "...",                                     -1, t, 0});
    Place(Label1, 2,           {  240, 1680, 1800,  255, "Redondeo decimal",                        -1, t, 0});
    Place(TxtRedondeo,         { 2100, 1635,  600,  315, "",                                         6, t, 0});
    Place(Frame1, 0,           {  120, 2100, 3420, 2880, "Origen",                                  -1, t, 0});
    Place(Frame1, 1,           { 3690, 2100, 3420, 2880, "Destino",                                 -1, t, 0});
    // Index 0 is the cost and 1 to 8 are the price classes, so the index is the class number. For
    // i = 3 the caption is "Precio Nº 3", the tag "Precio3", the top 240 + 3 * 285 = 1095, and the
    // tab indexes 10 (origin) and 19 (destination). The origins take 7 to 15 and the destinations
    // 16 to 24, so a further class would run into the indexes that follow. The tag stays a plain
    // key whatever the caption says.
    for (int i = 0; i <= 8; ++i) {
        const std::string texto = i == 0 ? "Costo" : vastrelo::NombreClasePorDefecto(i);
        const std::string tag = i == 0 ? "Costo" : "Precio" + std::to_string(i);
        Place(OptOrigen, i,    {  120, 240 + i * 285, 3100, 255, texto, 7 + i, &Frame1(0)}).SetTag(tag);
        Place(OptDestino, i,   {  120, 240 + i * 285, 3100, 255, texto, 16 + i, &Frame1(1)}).SetTag(tag);
    }
    Place(FraTipo,             {  120, 5040, 6990,  540, "Tipo de Aumento",                         -1, t, 0});
    Place(OptTipo, 0,          {  120,  210, 1500,  255, "General",                                 25, &FraTipo});
    Place(OptTipo, 2,          { 1800,  210, 1800,  255, "Aplicar Filtro",                          26, &FraTipo});
    // This option and 3, 4 and 5 are hidden further down, hence the 100-wide slots and no tab
    // position; their records keep the index of each kind of run unchanged.
    Place(OptTipo, 1,          { 3600,  210,  100,  255, "Selectivo por Proveedor",                 -1, &FraTipo});
    Place(OptTipo, 3,          { 3700,  210,  100,  255, "Selectivo por Marca de Articulo",         -1, &FraTipo});
    Place(OptTipo, 4,          { 3800,  210,  100,  255, "Selectivo por Artículo",                  -1, &FraTipo});
    Place(OptTipo, 5,          { 3900,  210,  100,  255, "Selectivo por Familia",                   -1, &FraTipo});
    Place(CmdFiltros,          { 4980,  150, 1860,  330, "Cambiar Filtros",                         27, &FraTipo});
    Place(txtMensaje,          {  120, 5670, 6990, 1140, "",                                        28, t, 0});
    // Lies over the bottom 300 of txtMensaje: both end at 6810 (5670 + 1140 and 6510 + 300). That
    // is why it starts hidden.
    Place(PicMsg,              {  120, 6510, 6990,  300, "",                                        -1, t, 0});

    // Tab 1: the rounding.
    Place(Label5,              {  240,  540, 4200,  255, "Redondear al decimal proximo (ej, 0.25 0.50 o 1)", -1, t, 1});
    Place(txtLimiteRedondeo,   { 4560,  495,  900,  315, "",                                        30, t, 1});
    Place(Label3,              {  240,  960, 4200,  255, "Decimales",                               -1, t, 1});
    Place(txtRedDecimal,       { 4560,  915,  900,  315, "",                                        31, t, 1});
    Place(Label4,              {  240, 1380, 4200,  255, "Aplicar solo en el rubro",                -1, t, 1});
    Place(txtRubro,            { 4560, 1335,  900,  315, "",                                        32, t, 1});
    Place(lblRubro,            { 5520, 1380, 1600,  255, "...",                                     -1, t, 1});
    // A coloured backdrop, not a container: the check boxes over it are still placed in page
    // coordinates. It ends at 1800 + 3300 = 5100, below the last box, which ends at 2200 + 7 * 330
    // + 255 = 4765.
    Place(Label2,              {  120, 1800, 3660, 3300, "",                                        -1, t, 1});
    Place(Label6,              { 3840, 1800, 3420, 3300, "",                                        -1, t, 1});
    Place(chkTodos,            {  240, 1860, 3480,  255, "Aplicar sobre todas las clases de precio", 33, t, 1});
    // Here the index is one less than the class number, unlike OptOrigen and OptDestino:
    // chkPrecio(0) is Precio1 and chkPrecio(7) is Precio8. Their tab indexes run from 34 to 41,
    // just before chkTodasListas at 42.
    for (int k = 0; k < 8; ++k)
        Place(chkPrecio, k,    {  360, 2200 + k * 330, 2900, 255, "Precio" + std::to_string(k + 1), 34 + k, t, 1});
    Place(chkTodasListas,      { 3900, 1860, 3300,  255, "Aplicar sobre todas las Lista de venta",  42, t, 1});
    Place(ListView1,           { 3960, 2200, 3030, 2800, "",                                        43, t, 1});
    Place(cmdAplicar,          { 5700, 5280, 1400,  420, "Aplicar",                                 44, t, 1});
    Place(Picture1,            {  120, 5880, 6990,  300, "",                                        -1, t, 1});

    // Looks outside the records.
    forms::Font negrita;
    negrita.Bold = true;
    Label7.SetAlignment(forms::vbCenter);
    Label7.SetForeColor(forms::vbWhite);
    Label7.SetBackColor(forms::vbRed);
    Label7.SetFont(negrita);
    // A copy, so adding italics for the title leaves negrita merely bold.
    forms::Font titulo = negrita;
    titulo.Italic = true;
    LblTitulo.SetAlignment(forms::vbCenter);
    LblTitulo.SetFont(titulo);
    Label2.SetBackColor(forms::RGB(220, 230, 241));
    Label6.SetBackColor(forms::RGB(235, 241, 222));
    // One option starts chosen in each of the four groups, which sit in separate containers.
    // Choosing "Aplicar Porcentaje %" here must agree with the policy controls being hidden below.
    OptTipoAplic(0).SetValue(true);
    OptOrigen(0).SetValue(true);
    OptDestino(0).SetValue(true);
    OptTipo(0).SetValue(true);
    for (int i : {1, 3, 4, 5}) OptTipo(i).SetVisible(false);
    // The list type is spelled out because the pointers have different control types; each
    // converts to forms::Control*, which a plain braced list could not deduce.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1(1), &txtPolitica, &lblDescPolitica})
        c->SetVisible(false);
    txtPolitica.SetTag("politicaprecios");
    txtMensaje.SetMultiLine(true);
    txtMensaje.SetLocked(true);
    txtMensaje.SetScrollBars(3);
    PicMsg.SetVisible(false);
    // The progress drawings are no tab stops: they show no focus and take no typing.
    PicMsg.SetTabStop(false);
    Picture1.SetTabStop(false);
    txtRubro.SetMaxLength(4);
    ListView1.SetView(forms::lvwReport);
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", "MENSAJE"})
        sbStatusBar.Panels().Add(clave);
    // The tab strip follows the controls of its pages in tab order: the
    // window opens on the first of them.
    int ultimo = 0;
    // Must follow the last Place, or later controls would not be counted. Starting at 0 makes the
    // -1 of the labels harmless. The highest index given in the records is 44 (cmdAplicar), which
    // puts the strip at 45 unless some control holds a higher one.
    for (forms::Control* c : Controls()) ultimo = std::max(ultimo, c->TabIndex());
    SSTab1.SetTabIndex(ultimo + 1);

    // Events.
    Kelvast1.OnBotonPulsado = [this](std::string& clave) { Kelvast1_BotonPulsado(clave); };
    TxtFields.OnKeyPress = [this](int& k) { TxtFields_KeyPress(k); };
    TxtFields.OnGotFocus = [this] { TxtFields_GotFocus(); };
    TxtFields.OnLostFocus = [this] { TxtFields_LostFocus(); };
    txtPolitica.OnGotFocus = [this] { txtPolitica_GotFocus(); };
    txtPolitica.OnLostFocus = [this] { txtPolitica_LostFocus(); };
    txtPolitica.OnChange = [this] { txtPolitica_Change(); };
    txtPolitica.OnKeyDown = [this](int& k, int s) { txtPolitica_KeyDown(k, s); };
    TxtRedondeo.OnGotFocus = [this] { TxtRedondeo_GotFocus(); };
    TxtRedondeo.OnLostFocus = [this] { TxtRedondeo_LostFocus(); };
    // The index is captured by value because the loop variable is gone by the time a click
    // arrives.
    for (int i = 0; i <= 2; ++i) OptTipoAplic(i).OnClick = [this, i] { OptTipoAplic_Click(i); };
    // Only the two visible kinds get a handler; choosing 1, 3, 4 or 5 from code would not reach
    // OptTipo_Click through this event.
    for (int i : {0, 2}) OptTipo(i).OnClick = [this, i] { OptTipo_Click(i); };
    CmdFiltros.OnClick = [this] { CmdFiltros_Click(); };
    txtRubro.OnChange = [this] { txtRubro_Change(); };
    txtRubro.OnGotFocus = [this] { txtRubro_GotFocus(); };
    txtRubro.OnKeyDown = [this](int& k, int s) { txtRubro_KeyDown(k, s); };
    cmdAplicar.OnClick = [this] { cmdAplicar_Click(); };
    chkTodos.OnClick = [this] { chkTodos_Click(); };
    chkTodasListas.OnClick = [this] { chkTodasListas_Click(); };
}

// Nothing to release by hand: the members go in reverse order of declaration, then the forms::Form
// base.
frm_v_Vastrelo::~frm_v_Vastrelo() = default;
