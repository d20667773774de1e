#pragma once
// "Articulos": the quick article registration window.
//
// A caller may set DesdeConsulta before the window loads and preset a barcode
// with CodArtNuevo and PonerCodigo, shows the window modally and, once it is
// hidden, reads pAceptar and CodArtNuevo back. The window is one program-wide
// instance (Instancia).
//
// The entry fields form one array, TxtFields, and every routine finds a field
// by the column it is bound to (IndiceCampo, without regard to case); a
// field's Tag names the table F5 looks up in.
//
// One class over several files: fields, keys and commands (FrmArtAlta.cpp),
// validation and look-ups (FrmArtAltaValidacion.cpp), price arithmetic
// (FrmArtAltaPrecios.cpp), showing a stored article (FrmArtAltaMostrar.cpp),
// saving a new article (FrmArtAltaAlta.cpp), updating a stored one
// (FrmArtAltaActualizar.cpp), pictures and the product-information services
// (FrmArtAltaServicios.cpp).

#include <memory>
#include <string>
#include <vector>

#include "ado/Recordset.h"
#include "forms/Form.h"
#include "product_info/ServiciosArticulo.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"

class FrmArtAlta : public forms::Form, public product_info::ServiciosArticulo {
public:
    FrmArtAlta();

    static FrmArtAlta& Instancia();
    // Destroys the program's instance, so the next use creates a new one.
    static void LiberaInstancia();

    // ---- Public members (the window's contract with its caller) ----------
    // (the service members pDescription .. ErrMessage come with the
    // product-information services)
    bool pAceptar = false;
    std::string CodArtNuevo;
    std::string pIdLista;
    bool DesdeConsulta = false;
    bool AutoSearch = false;
    std::string EANToSearh;
    bool pOnlySearch = false;
    bool pAccept = false;
    std::string pEAN;

    // ---- Controls ------------------------------------------------------------
    forms::ControlArray<forms::TextBox>& TxtFields = NewArray<forms::TextBox>("TxtFields");
    forms::ControlArray<forms::TextBox>& TxtDesc = NewArray<forms::TextBox>("TxtDesc");
    forms::ControlArray<forms::Label>& lblDesc = NewArray<forms::Label>("lblDesc");
    forms::ControlArray<forms::CheckBox>& ChkFields = NewArray<forms::CheckBox>("ChkFields");
    forms::ControlArray<forms::Label>& lblCampo = NewArray<forms::Label>("lblCampo");
    forms::CheckBox& ChkLimpiar = New<forms::CheckBox>("ChkLimpiar");
    forms::CheckBox& ChkBaseMaestra = New<forms::CheckBox>("ChkBaseMaestra");
    forms::CheckBox& ChkBuscarImagen = New<forms::CheckBox>("ChkBuscarImagen");
    forms::CheckBox& ChkOrdenDP = New<forms::CheckBox>("ChkOrdenDP");
    forms::CheckBox& ChkControlPrecios = New<forms::CheckBox>("ChkControlPrecios");
    forms::Label& LblLista = New<forms::Label>("LblLista");
    forms::Label& LblProceso = New<forms::Label>("LblProceso");
    forms::Label& lblPreciosIva = New<forms::Label>("lblPreciosIva");
    forms::Label& Label1 = New<forms::Label>("Label1");
    forms::Label& Label2 = New<forms::Label>("Label2");
    forms::Label& Label3 = New<forms::Label>("Label3");
    forms::Label& Label9 = New<forms::Label>("Label9");
    forms::Label& lblUtilidad = New<forms::Label>("lblUtilidad");
    forms::Label& lblReferencia = New<forms::Label>("lblReferencia");
    forms::CommandButton& CmdAlta = New<forms::CommandButton>("CmdAlta");
    forms::CommandButton& CmdConsultar = New<forms::CommandButton>("CmdConsultar");
    forms::CommandButton& CmdCancelar = New<forms::CommandButton>("CmdCancelar");
    forms::CommandButton& CmdMaestro = New<forms::CommandButton>("CmdMaestro");
    forms::CommandButton& Command1 = New<forms::CommandButton>("Command1");
    forms::PictureBox& PicLogo = New<forms::PictureBox>("PicLogo");
    forms::Image& imglogo = New<forms::Image>("imglogo");
    forms::CommandButton& CmdPegar = New<forms::CommandButton>("CmdPegar");
    forms::CommandButton& CmdBuscar1 = New<forms::CommandButton>("CmdBuscar1");
    forms::CommandButton& CmdGoogle = New<forms::CommandButton>("CmdGoogle");
    forms::CommandButton& CmdQuitar1 = New<forms::CommandButton>("CmdQuitar1");
    forms::ListView& ListView1 = New<forms::ListView>("ListView1");
    forms::ImageList& ImageList1 = New<forms::ImageList>("ImageList1");
    forms::Label& lblMensaje = New<forms::Label>("lblMensaje");

    // ---- Public operations ------------------------------------------------------
    void AsignarDatos();
    void Inicializa() override;
    void PonerCodigo();
    void ActualizarDatos();
    void AltaArticulos();
    void CmdAlta_Click();
    void cmdCancelar_Click();
    void CmdMaestro_Click();
    void CampoValida(forms::TextBox& Texto);
    void EnfocaProveedor();
    void VerRelacion();
    std::string ElCodigo(std::string& Tabla, std::string& Valor) override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_Unload(bool& cancel) override;

    // Entry-field events, given the field's index.
    void TxtFields_GotFocus(int Index);
    void TxtFields_LostFocus(int Index);
    void TxtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtFields_KeyPress(int Index, int& KeyAscii);
    void TxtFields_Validate(int Index, bool& Cancel);
    void CmdConsultar_Click();
    void Command1_Click();
    void ChkLimpiar_Click();
    void ChkOpcion_Click(forms::CheckBox& caja);

    // The field bound to a column (without regard to case); error 340 when
    // no field is bound to it.
    forms::TextBox& Campo(const std::string& columna);
    forms::TextBox& DescripcionDe(const std::string& columna);
    forms::Label& EtiquetaDe(const std::string& columna);
    forms::CheckBox& CasillaDe(const std::string& columna);

    // Read-only views of the private state, for callers and tests.
    bool Error() const { return mError; }
    const vb::Variant& Nuevo() const { return mNuevo; }
    bool Existe() const { return mExiste; }
    bool Grabando() const { return mGrabando; }
    bool Retail() const { return mRetail; }
    bool MaestroConIva() const { return mMaestroConIva; }
    vb::Currency TasaIva() const { return mTasaIva; }
    vb::Currency PrecioVenta() const { return mPrecioVenta; }
    vb::Currency Costo() const { return mCosto; }
    vb::Currency Utilidad() const { return mUtilidad; }
    int DigitosCodigo() const { return mDigitosCodigo; }
    const std::string& RutaImagenes() const { return mRutaImagenes; }
    int IndiceCampoActual() const { return mIndiceCampo; }

    // The suite's purchases program (its executable name), which keeps no
    // sale list.
    static bool EsProgramaDeCompras();

    static constexpr const char* kTituloAviso = "Aviso al operador...";
    static constexpr const char* kSeccionLimpiar = "LimpiarPantallaDeArticulos";

private:
    friend struct FrmArtAltaTestAccess;

    void Consultar();
    void RecalcularPrecios(const std::string& DataField, const std::string& Valor, bool EsUtilidad);
    void AvisaErrorBase();
    void MuestraMensajeValidacion();
    void GrabaLimpiar();
    // Shows the article row in mRsArticulo as an existing article: its data,
    // its relations and their descriptions.
    void MuestraExistente();
    // Rubro, brand and unit codes from their descriptions (ElCodigo), for
    // each whose code is blank and whose description is not.
    bool ResuelveCodigos(std::string (&codigos)[3], std::string (&descripciones)[3], int pasadas);
    bool EscribeTablasCodigo(const std::string (&codigos)[3], const std::string (&descripciones)[3]);
    void GuardaFoto(const std::string& id);
    // The picture store: the picture file under the article's name with its
    // thumbnails (the stored path in `guardada`), and its removal.
    bool GuardaImagen(const std::string& ruta, const std::string& nombre, std::string& guardada);
    void BorraImagen(const std::string& nombre);
    void MuestraFotoGuardada(const std::string& id, bool conRuta);

    int16_t mIndiceCampo = 0;
    bool mError = false;
    std::shared_ptr<ado::Recordset> mRsArticulo;
    std::shared_ptr<ado::Recordset> mRsTabla;
    vb::Variant mNuevo;
    bool mExiste = false;
    vb::Currency mTasaIva;
    bool mGrabando = false;
    bool mMaestroConIva = false;
    vb::Currency mPrecioVenta;
    vb::Currency mCosto;
    vb::Currency mUtilidad;
    bool mRetail = false;
    std::string mRutaImagenes;
    int16_t mDigitosCodigo = 5;
    std::string mClaseVenta;
    std::vector<std::string> mSentencias;
    std::string mListaPrecios;

    std::string mensaje_;
    std::vector<bool> validarAlSalir_;
};

// A price class from the settings (group DATOS): "1" when blank; "" (after
// telling the operator) when it is not one of the classes 1 to 8, so no
// column name is ever made of another text.
std::string ClasePrecio(const char* clave);
