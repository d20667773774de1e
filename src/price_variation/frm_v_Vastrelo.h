#pragma once
// "Variaciones de Precios": the program's main window. Loading it starts the
// program (IniciaAplicacion) and unloading it ends the program.
//
// Tab 0 varies the prices of many articles at once -- a percentage from one
// price class to another, a pricing policy, or points of markup -- over the
// article master or over the one price list named on the command line
// ("@ParametroAdicional" = list id "|" list type). Tab 1 rounds stored prices
// up to the next multiple of a step.
//
// One class, several files by concern:
//   frm_v_Vastrelo.cpp            controls and their design records
//   frm_v_VastreloCarga.cpp       loading, option rules, commands, keys, unloading
//   frm_v_VastreloAritmetica.cpp  price arithmetic
//   frm_v_VastreloOpciones.cpp    modes, scope, filter and confirmation text, rubro field
//   frm_v_VastreloProceso.cpp     the variation run
//   frm_v_VastreloPrecios.cpp     the new prices of one row
//   frm_v_VastreloBorrador.cpp    draft prices of a list run
//   frm_v_VastreloFin.cpp         end of a run and ingredient hand-over
//   frm_v_VastreloCosto.cpp       cost correction from the supplier list
//   frm_v_VastreloRedondeo.cpp    the rounding tab
//   frm_v_VastreloVecinos.cpp     the filter dialog, lookups, replication and costing it hands work to
//
// While a run or a rounding is in progress the window refuses new commands
// and cannot be closed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "ado/Transaction.h"
#include "forms/Form.h"
#include "forms/SkinFramework.h"
#include "runtime/Currency.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

class frm_v_Vastrelo : public forms::Form {
public:
    frm_v_Vastrelo();
    ~frm_v_Vastrelo() override;

    // ---- Controls outside the tabs -------------------------------------------
    forms::Toolbar& Kelvast1 = New<forms::Toolbar>("Kelvast1");
    forms::SSTab& SSTab1 = New<forms::SSTab>("SSTab1");
    forms::StatusBar& sbStatusBar = New<forms::StatusBar>("sbStatusBar");
    forms::Label& Label7 = New<forms::Label>("Label7");
    forms::SkinFramework& SkinFramework1 = New<forms::SkinFramework>("SkinFramework1");

    // ---- Tab 0, "Variaciones de Precios" ---------------------------------------
    forms::Label& LblTitulo = New<forms::Label>("LblTitulo");
    forms::ControlArray<forms::OptionButton>& OptTipoAplic = NewArray<forms::OptionButton>("OptTipoAplic");
    forms::ControlArray<forms::Label>& Label1 = NewArray<forms::Label>("Label1");
    forms::TextBox& TxtFields = New<forms::TextBox>("TxtFields");
    forms::TextBox& txtPolitica = New<forms::TextBox>("txtPolitica");
    forms::Label& lblDescPolitica = New<forms::Label>("lblDescPolitica");
    forms::TextBox& TxtRedondeo = New<forms::TextBox>("TxtRedondeo");
    forms::ControlArray<forms::Frame>& Frame1 = NewArray<forms::Frame>("Frame1");
    forms::ControlArray<forms::OptionButton>& OptOrigen = NewArray<forms::OptionButton>("OptOrigen");
    forms::ControlArray<forms::OptionButton>& OptDestino = NewArray<forms::OptionButton>("OptDestino");
    forms::Frame& FraTipo = New<forms::Frame>("FraTipo");
    forms::ControlArray<forms::OptionButton>& OptTipo = NewArray<forms::OptionButton>("OptTipo");
    forms::CommandButton& CmdFiltros = New<forms::CommandButton>("CmdFiltros");
    forms::TextBox& txtMensaje = New<forms::TextBox>("txtMensaje");
    forms::PictureBox& PicMsg = New<forms::PictureBox>("PicMsg");

    // ---- Tab 1, "Redondeo" --------------------------------------------------------
    forms::Label& Label5 = New<forms::Label>("Label5");
    forms::TextBox& txtLimiteRedondeo = New<forms::TextBox>("txtLimiteRedondeo");
    forms::Label& Label3 = New<forms::Label>("Label3");
    forms::TextBox& txtRedDecimal = New<forms::TextBox>("txtRedDecimal");
    forms::Label& Label4 = New<forms::Label>("Label4");
    forms::TextBox& txtRubro = New<forms::TextBox>("txtRubro");
    forms::Label& lblRubro = New<forms::Label>("lblRubro");
    forms::Label& Label2 = New<forms::Label>("Label2");
    forms::Label& Label6 = New<forms::Label>("Label6");
    forms::CheckBox& chkTodos = New<forms::CheckBox>("chkTodos");
    forms::ControlArray<forms::CheckBox>& chkPrecio = NewArray<forms::CheckBox>("chkPrecio");
    forms::CheckBox& chkTodasListas = New<forms::CheckBox>("chkTodasListas");
    forms::ListView& ListView1 = New<forms::ListView>("ListView1");
    forms::CommandButton& cmdAplicar = New<forms::CommandButton>("cmdAplicar");
    forms::PictureBox& Picture1 = New<forms::PictureBox>("Picture1");

    // ---- Window state (read by the run, the arithmetic and the rounding) --------
    std::string mIdLista;      // list id right-aligned to 4; empty on the article master
    std::string mTipoLista;    // list type, trimmed ("V" sale list)
    std::string mNombreClase1, mNombreClase2, mNombreClase3, mNombreClase4;
    std::string mNombreClase5, mNombreClase6, mNombreClase7, mNombreClase8;
    bool mRetail = false;
    bool mRespetarMarkup = false;
    std::string mClasePrecioVenta;
    std::string mClasePrecioListaProv;
    // The filter's condition over the article master: empty (all articles)
    // or " where ..." from the filter dialog. A list run adds its list
    // condition to its own statement only.
    std::string mFiltro;
    std::string mMensajeConfirmacion;

    // ---- Public methods ----------------------------------------------------------
    // Price arithmetic. Amounts are exact currency; percentages double.
    // `AjusteRedondeo` raises error 5 for a step that is not above zero.
    vb::Currency darValor(vb::Currency Precio, int16_t Decimales, float LimiteRedondeo);
    vb::Currency AjusteRedondeo(vb::Currency ValorOriginal, float LimiteRedondeo);
    void DetalleOn();
    std::string FiltrosAumento();
    void ProcesoPrincipal();
    void CorrigeCosto(const std::string& idArt);
    // `Iva` receives the default rate when it came as 0 and VAT was added.
    vb::Currency CalculaAumento(vb::Currency Importe, double Aumento, const std::string& Origen,
                                const std::string& Destino, vb::Currency& Iva, bool ConIva, bool Exento,
                                const std::string& Tabla);
    // `Utilidad` and `UtilidadNew` receive the new markup; `IdArticulo` its padded form.
    vb::Currency CalculaAumentoSegunMarkup(std::string& IdArticulo, vb::Currency Costo, vb::Currency Venta,
                                           vb::Currency& Utilidad, bool ConIva, double Aumento,
                                           vb::Currency& UtilidadNew);
    // The markup of pFinal over pBase (pCalUtilidad) or the price for a
    // markup; reads the article's VAT data on every call.
    vb::Currency CalPorcUtilidad(std::string& IdArticulo, vb::Currency pBase, vb::Currency pUtilidad,
                                 vb::Currency pFinal, bool pCalUtilidad, bool VentaCIVA);
    // The same with the article's master row already read (the run's row).
    vb::Currency CalPorcUtilidad(ado::Recordset& maestro, vb::Currency pBase, vb::Currency pUtilidad,
                                 vb::Currency pFinal, bool pCalUtilidad, bool VentaCIVA);

    // ---- Events --------------------------------------------------------------------
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_QueryUnload(bool& Cancel, int UnloadMode) override;
    void Form_Unload(bool& Cancel) override;
    void Kelvast1_BotonPulsado(std::string& Clave);
    void TxtFields_KeyPress(int& KeyAscii);
    void TxtFields_GotFocus();
    void TxtFields_LostFocus();
    void txtPolitica_GotFocus();
    void txtPolitica_LostFocus();
    void TxtRedondeo_GotFocus();
    void TxtRedondeo_LostFocus();
    void OptTipoAplic_Click(int Index);
    void OptTipo_Click(int Index);
    void CmdFiltros_Click();
    void txtPolitica_Change();
    void txtPolitica_KeyDown(int& KeyCode, int Shift);
    void txtRubro_Change();
    void txtRubro_GotFocus();
    void txtRubro_KeyDown(int& KeyCode, int Shift);
    void cmdAplicar_Click();
    void chkTodos_Click();
    void chkTodasListas_Click();

    // A run or a rounding is in progress.
    bool EnProceso() const { return enProceso_; }

    // ---- Neighbours ---------------------------------------------------------------
    // What the filter dialog hands back: its condition and the texts of its
    // fields (comma-separated codes as the operator chose them).
    struct FiltroElegido {
        std::string Where;
        std::string Familias, Marcas, Proveedores, Rubros, Articulos;
    };

protected:
    // The work this window hands to the rest of the program. Each calls the
    // program's own component; tests may watch the calls by overriding them
    // and calling through.
    virtual FiltroElegido AbreFiltroArticulos();
    // The rubro the operator picks in the rubro lookup; "" when none.
    virtual std::string BuscaRubro();
    virtual void Replica(const std::string& Tabla, int32_t Operacion, const std::string& Condicion);
    virtual void EntregaInsumo(const std::string& IdArticulo);
    virtual void MuestraActualizados(const std::string& Sentencia, const std::string& Cadena,
                                     const std::string& Titulo);

private:
    // Kind of variation.
    enum class Modo { Porcentaje, Politica, Markup };
    struct Corrida;
    struct Fila;

    // Loading.
    void AplicaReglasOpciones();
    void CargaNombresClases();
    void CargaListasVenta();
    void ColoresFoco(forms::TextBox& campo, bool conFoco);
    // Name of price class 1..8.
    std::string& NombreClase(int clase);
    Modo ModoElegido() const;
    bool ListaNombrada() const;

    // Run.
    bool PreparaCorrida(Corrida& c);
    bool PreguntaConfirmacion(Corrida& c);
    std::string MensajeConfirmacion(Modo modo, double valor) const;
    bool DestinoOfrecido(Corrida& c);
    void RecorreFilas(Corrida& c);
    bool CalculaFila(Corrida& c, Fila& f);
    void GrabaFila(Corrida& c, Fila& f, std::optional<ado::Transaction>& transaccion);
    void NotaInsumo(Corrida& c, Fila& f);
    void TerminaCorrida(Corrida& c);
    int PreguntaError(const vb::RuntimeError& e);

    // New prices of one row.
    void PreciosPolitica(Corrida& c, Fila& f);
    void PreciosMarkup(Corrida& c, Fila& f);
    bool PreciosPorcentajeMaestro(Corrida& c, Fila& f);
    void PreciosPorcentajeLista(Corrida& c, Fila& f);
    void MarkupYUsuario(Corrida& c, Fila& f, vb::Currency nuevoDestino, bool conIva);
    vb::Currency UtilidadOPrecio(vb::Currency pBase, vb::Currency pUtilidad, vb::Currency pFinal, bool pCalUtilidad,
                                 bool VentaCIVA, vb::Currency tasa, bool exento);
    void CalculaBorrador(Corrida& c, Fila& f);
    void GrabaBorrador(Corrida& c, Fila& f);
    vb::Currency RedondeoPrecio(vb::Currency p) const;
    bool EsClaseVenta(const std::string& columna) const;

    // Rounding tab.
    void Redondea();
    void RedondeaConManejo(const std::string& rutina);

    // Reading of the operator's numbers, as the workstation writes them.
    static std::optional<double> NumeroOperador(const std::string& texto);

    bool enProceso_ = false;
    // The filter's field texts, kept for the confirmation question.
    std::optional<FiltroElegido> filtro_;
};
