#pragma once
// The product-information and picture services of the article window
// FrmArtAlta: the master-base look-ups with the shops' reference prices, and
// the article's picture (paste, browse, web search, remove, download, fitted
// drawing).
//
// The article window derives from ServiciosArticulo, so the members and
// methods below are the window's own. In its constructor, once its controls
// exist, the window hands them over with EnlazarControles; it overrides the
// hooks Inicializa and ElCodigo with its own reset and code resolution.
//
// Addresses opened for the operator must be absolute http or https ones;
// file names built from outside data are made safe and kept inside their
// folders; requests are bounded (RequestLimits, read from settings).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Forms.h"
#include "product_info/ProductInfoClient.h"

namespace suite { class ClsDialogoArchivo; }

namespace product_info {

// The controls and state of the article window these services use.
struct ControlesArticulo {
    forms::Form* Ventana = nullptr;
    forms::Label* LblProceso = nullptr;
    forms::CheckBox* ChkBaseMaestra = nullptr;
    forms::Label* Label9 = nullptr;
    forms::ControlArray<forms::TextBox>* TxtFields = nullptr;
    forms::ControlArray<forms::TextBox>* TxtDesc = nullptr;
    forms::ControlArray<forms::Label>* lblDesc = nullptr;
    forms::Image* imglogo = nullptr;
    forms::PictureBox* PicLogo = nullptr;
    forms::ImageList* ImageList1 = nullptr;
    forms::ListView* ListView1 = nullptr;
    forms::Label* lblMensaje = nullptr;
    // The window's picture folder setting and its "shows a stored article" flag.
    const std::string* mRutaImagenes = nullptr;
    const bool* mExiste = nullptr;
};

// Installation choices that are no settings of the configuration table. Each
// comes from an environment variable; none is built into the program except
// the public web search page.
struct DireccionesInstalacion {
    std::string servicioPorDefecto;   // OSTRANA_PRODUCTINFO_URL
    std::string clavePorDefecto;      // OSTRANA_PRODUCTINFO_API_KEY
    std::string servidorImagenes;     // OSTRANA_PICTURE_SERVER_URL
    std::string paginaBusqueda = "https://www.google.com/search?q=";  // OSTRANA_WEB_SEARCH_URL
    static DireccionesInstalacion DelEntorno();
};

// Placement of the last picture drawn by Escalar_Imagen, in twips.
struct DibujoImagen {
    double left = 0, top = 0, width = 0, height = 0;
};

class ServiciosArticulo : public ProductInfoClient {
public:
    ServiciosArticulo();
    ~ServiciosArticulo() override;

    std::string pDescription;
    std::string pDescriptionBrand;
    std::string pDescriptionUnitOfMeasurement;
    std::string pImageLinkToDownload;
    std::string pImageName;

    // Master-base look-ups and the reference-price list.
    std::string ObtenerDescMaestra2025(const std::string& Codigo, bool& pError, std::string& Mensaje,
                                       bool llenarlist);
    void PaintListviewItem(forms::ListItem& listviewItem, forms::Color Color, bool bold);
    bool TryGetFavIconCommerce(const std::string& commerce, const std::string& iconFile);
    std::string ObtenerDescMaestra(const std::string& Codigo, bool& pError, std::string& Mensaje);
    void PerformSearch(const std::string& ean);
    void ListView1_DblClick();
    void ListView1_BeforeLabelEdit(bool& Cancel);
    void ListView1_Click();

    // Pictures.
    void CmdPegar_Click();
    void CmdBuscar1_Click();
    void CmdGoogle_Click();
    void CmdQuitar1_Click();
    void DescargarImagen();
    void AsignarFoto(const std::string& Imagen);
    void Escalar_Imagen(const forms::Picture& Img1, forms::PictureBox& Destino);
    // Removes the temporary picture files made by paste; the savers call it
    // once the picture has been stored. Those left are removed when the
    // window goes away.
    void BorrarImagenesTemporales();

    // The six columns of the reference-price list, for the window's design.
    static void PrepararListaPrecios(forms::ListView& lista);
    // Shop icon key of the image list.
    static std::string ClaveIcono(const std::string& commerce);
    // The per-user cache folder of pictures and icons; "" when there is none
    // the user owns alone.
    std::string ObtenerCarpetaTemporal();
    // The placement of the last fitted drawing.
    const DibujoImagen& UltimoDibujo() const { return dibujo_; }
    DireccionesInstalacion& Direcciones() { return direcciones_; }

protected:
    void EnlazarControles(const ControlesArticulo& controles);
    // The window's reset for the next article.
    virtual void Inicializa() = 0;
    // The code of a description in a code table, created when missing.
    virtual std::string ElCodigo(std::string& Tabla, std::string& Valor) = 0;

private:
    forms::TextBox& Campo(const std::string& columna);
    forms::TextBox& Desc(const std::string& columna);
    forms::Label& LabelDesc(const std::string& columna);
    void Estado(const std::string& caption, std::optional<forms::Color> color);
    void LeerServicio();
    long Plazo(const char* clave, double maximo, long defecto);
    void AddGetPriceListItem(forms::ListView& lista, const PriceListItem& item);
    int ObtenerIndiceIcono(const std::string& clave) const;
    std::string CarpetaImagenes() const;
    bool AbrirDireccionWeb(const std::string& direccion);
    // The picture folder in full, where the temporary picture files go.
    std::string CarpetaTemporales() const;
    std::string ArchivoTemporal(const std::string& nombre);

    ControlesArticulo c_;
    DireccionesInstalacion direcciones_;
    DibujoImagen dibujo_;
    std::unique_ptr<suite::ClsDialogoArchivo> dialogo_;
    // The invalid time-out settings already reported, by key: one message per value.
    std::map<std::string, std::string> plazosRechazados_;
    // Temporary picture files with the picture folder they were made in.
    std::vector<std::pair<std::string, std::string>> temporales_;
};

}  // namespace product_info
