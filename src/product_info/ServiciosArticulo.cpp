/*
 * Looks a barcode up in web services, fills the article window's fields, price list and picture
 * from the answers, and handles pictures that are pasted, picked or downloaded. The controls are
 * reached through c_, so EnlazarControles has to run before the methods that use them.
 * ObtenerDescMaestra asks the article service and hands over to ObtenerDescMaestra2025, which
 * calls the inherited GetProductInfo and reads its results from the inherited members. In both,
 * work is cut into steps run by ErrorSteps, and the procedure returns when steps.left() says so.
 * Pasted pictures are noted in temporales_ and removed at destruction.
 */
#include "product_info/ServiciosArticulo.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>

#include "http/Http.h"
#include "images/Images.h"
#include "product_info/Json.h"
#include "product_info/Rt_ImgThumbs.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Errors.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/Formatting.h"
#include "startup/Settings.h"
#include "suite/App.h"
#include "suite/ClsDialogoArchivo.h"
#include "suite/Suite.h"
#include "trust/OwnFolders.h"

namespace fs = std::filesystem;

namespace product_info {

namespace {

constexpr long kInvalidPicture = 481;
// Red is the low byte of a colour: 255 is red, and 0x00FFFF is red plus green, hence yellow.
// kVerdeOferta (65280) is the same value as kVerde written in decimal.
constexpr forms::Color kAmarillo = 0x00FFFF;
constexpr forms::Color kVerde = 0x00FF00;
constexpr forms::Color kBlanco = 0xFFFFFF;
constexpr forms::Color kRojo = 255;
constexpr forms::Color kVerdeOferta = 65280;
constexpr const char* kNoExiste = "Actualmente el codigo informado no existe en la base maestra";
constexpr const char* kMsgPlazoInvalido = "Configuracion invalida: el valor de ";

// The cached picture's name: the service's name cut before its first dot,
// with "jpg" as ending (the name itself when `comoJpeg` is false). A name
// with nothing before its first dot ("../x.sh", ".png") would be one file
// for every such product: the barcode names it instead.
std::string NombreImagenProducto(const std::string& nombre, const std::string& codigo, bool comoJpeg) {
    // "leche.entera.png" becomes "leche.jpg" with comoJpeg and stays as it is without. The barcode
    // fallback ends in ".jpg" in both cases, and a blank barcode gives "", which makes the caller
    // skip the picture.
    const long dot = vb::InStr(nombre, ".");
    const std::string tronco = dot > 0 ? vb::Left(nombre, dot - 1) : nombre;
    if (vb::Trim(tronco).empty()) return vb::Trim(codigo).empty() ? std::string() : vb::Trim(codigo) + ".jpg";
    return comoJpeg ? tronco + ".jpg" : nombre;
}

std::string Setting(const char* clave) {
    std::string aux;
    return Cfg(clave, aux, "DATOS");
}

std::string Env(const char* name) {
    // getenv gives a null pointer for an unset variable, from which no std::string may be built;
    // unset and empty therefore look the same to the callers.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string AgregaBarra(const std::string& p) { return suite::gUtil().AgregaBarra(p); }

// Nothing for a FIFO, which is no picture and is never waited on.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string bytes = vb::ReadRegularFile(path).value_or(std::string());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// The picture of a file, or error 481 with the reader's description when it
// is no picture.
forms::Picture LoadPicture(const std::string& path) {
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    std::string error;
    // An empty result is caught before the picture reader is asked, so `error` is still blank and
    // 481 is raised without a text of its own. Otherwise the reader's reason follows the standard
    // description.
    if (bytes.empty() || !images::PictureSize(bytes, &error)) {
        vb::Raise(kInvalidPicture, error.empty() ? std::string() : vb::DescriptionOf(kInvalidPicture) + ": " + error);
    }
    forms::Picture p;
    p.Bytes = std::move(bytes);
    return p;
}

// A form value: blanks become "+", everything but letters, digits and
// "-._~" is percent-encoded as UTF-8.
std::string FormValue(const std::string& text) {
    std::string out;
    size_t start = 0;
    // The text is cut at the blanks because EncodeQueryValue would encode them too. "a+b c" gives
    // "a%2Bb+c", so a typed plus sign stays distinct from a blank; two blanks in a row give "++".
    while (true) {
        const size_t blank = text.find(' ', start);
        out += EncodeQueryValue(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        out += '+';
        start = blank + 1;
    }
    return out;
}

long DaysFromToday(vb::DateTime date) {
    // Both dates are cut to whole days so that the time of day does not count. With today at
    // 45000.75 and a date of 44995.2 the result is -5; past dates are negative.
    const double today = std::floor(forms::Host().Now().serial());
    return static_cast<long>(std::floor(date.serial()) - today);
}

}  // namespace

DireccionesInstalacion DireccionesInstalacion::DelEntorno() {
    DireccionesInstalacion d;
    d.servicioPorDefecto = Env("OSTRANA_PRODUCTINFO_URL");
    d.clavePorDefecto = Env("OSTRANA_PRODUCTINFO_API_KEY");
    d.servidorImagenes = Env("OSTRANA_PICTURE_SERVER_URL");
    // Only the search page keeps its built-in value when its variable is unset or empty; the other
    // three addresses and keys become empty then.
    if (const std::string s = Env("OSTRANA_WEB_SEARCH_URL"); !s.empty()) d.paginaBusqueda = s;
    return d;
}

// The environment is read once, at construction. The settings, in contrast, are asked for again on
// each call of LeerServicio.
ServiciosArticulo::ServiciosArticulo() : direcciones_(DireccionesInstalacion::DelEntorno()) {}
ServiciosArticulo::~ServiciosArticulo() { BorrarImagenesTemporales(); }

// The controls are used in place through c_, so they have to live as long as the methods here are
// called.
void ServiciosArticulo::EnlazarControles(const ControlesArticulo& controles) { c_ = controles; }

// The position in the control array is looked up by column name on each call, so callers do not
// depend on the order of the boxes.
forms::TextBox& ServiciosArticulo::Campo(const std::string& columna) {
    return (*c_.TxtFields)(suite::gControles().IndiceCampo(columna, *c_.TxtFields));
}
forms::TextBox& ServiciosArticulo::Desc(const std::string& columna) {
    return (*c_.TxtDesc)(suite::gControles().IndiceCampo(columna, *c_.TxtDesc));
}
forms::Label& ServiciosArticulo::LabelDesc(const std::string& columna) {
    return (*c_.lblDesc)(suite::gControles().IndiceCampo(columna, *c_.lblDesc));
}

void ServiciosArticulo::Estado(const std::string& caption, std::optional<forms::Color> color) {
    c_.LblProceso->SetCaption(caption);
    if (color) c_.LblProceso->SetBackColor(*color);
    // The label is refreshed at once because the caller may go on to a request that blocks until
    // it ends or times out.
    c_.LblProceso->Refresh();
}

void ServiciosArticulo::LeerServicio() {
    URL_SERVICE = vb::Trim(Setting("WS_PRODUCTINFO_URL"));
    // A setting wins over the environment's default. It is trimmed before the test, so one made of
    // blanks counts as not set.
    if (URL_SERVICE.empty()) URL_SERVICE = vb::Trim(direcciones_.servicioPorDefecto);
    API_KEY = vb::Trim(Setting("WS_PRODUCTINFO_API_KEY"));
    if (API_KEY.empty()) API_KEY = vb::Trim(direcciones_.clavePorDefecto);
    // The ceilings are in seconds (300 and 600) while the fallbacks are in milliseconds (10000 and
    // 30000). ObtenerDescMaestra uses the same limits for its own request.
    Limites().connectTimeoutMs = Plazo("WS_PRODUCTINFO_CONNECT_TIMEOUT", 300, 10000);
    Limites().totalTimeoutMs = Plazo("WS_PRODUCTINFO_TIMEOUT", 600, 30000);
}

// A time-out setting in seconds, as milliseconds. Blank, zero or above
// `maximo` keeps `defecto`; a negative or non-numeric value is refused with
// a message (once per value) and keeps it too. Any positive time-out is at least 1 ms: 0
// would mean none at all.
long ServiciosArticulo::Plazo(const char* clave, double maximo, long defecto) {
    const std::string texto = vb::Trim(Setting(clave));
    if (texto.empty()) return defecto;
    const std::optional<double> valor = NumeroConfiguracion(texto);
    if (!valor || *valor < 0) {
        // The last refused text is remembered for each setting. "abc" is reported once; if it is
        // later changed to "-5", the message appears again.
        auto [rechazado, nuevo] = plazosRechazados_.try_emplace(clave, texto);
        if (!nuevo && rechazado->second == texto) return defecto;
        rechazado->second = texto;
        forms::MsgBox(std::string(kMsgPlazoInvalido) + clave + " debe ser un numero de segundos mayor o igual a 0",
                      forms::vbCritical + forms::vbOKOnly, "Aviso al operador");
        return defecto;
    }
    const double segundos = *valor;
    // Written as a negation so that a value that is not a number is turned down as well, since
    // every comparison with it is false.
    if (!(segundos > 0) || segundos > maximo) return defecto;
    // 2.5 seconds give 2500. 0.0004 seconds would be cut to 0, so the lower bound turns it into 1.
    return std::max(1L, static_cast<long>(segundos * 1000));
}

// Builds the key under which a shop's icon is kept in the image list. Adding an icon and testing
// for it must both go through here, or the same shop would be entered twice.
std::string ServiciosArticulo::ClaveIcono(const std::string& commerce) {
    return "D" + suite::gUtil().CodificaTexto(commerce);
}

int ServiciosArticulo::ObtenerIndiceIcono(const std::string&) const { return 0; }

// The folder the Temp variable names, else a per-user cache folder: the
// pictures and icons the services hand out are no business of other users of
// the workstation. With no home at all it lies in the temporary folder under
// a name of the account's own. Missing folders are made for the user alone;
// a folder that is not the user's own, or that others can write in, is not
// used: "" and the services cache nothing.
std::string ServiciosArticulo::ObtenerCarpetaTemporal() {
    std::string folder = Env("Temp");
    if (folder.empty()) {
        // A relative path would depend on the current directory, so XDG_CACHE_HOME and HOME count
        // only when they start with "/". Failing both, the home of the effective user's account is
        // taken.
        auto absoluta = [](const std::string& p) { return !p.empty() && p.front() == '/'; };
        std::string base = Env("XDG_CACHE_HOME");
        if (!absoluta(base)) {
            std::string home = Env("HOME");
            if (!absoluta(home)) home = trust::AccountOf(::geteuid()).home;
            std::error_code ec;
            // A home that does not exist gives an empty base instead of being created, which leads
            // to the temporary folder below.
            base = absoluta(home) && fs::is_directory(home, ec) ? AgregaBarra(home) + ".cache" : std::string();
        }
        folder = base.empty() ? AgregaBarra(suite::App::TempFolder()) + "variaciones-productinfo-" +
                                    std::to_string(::geteuid())
                              : AgregaBarra(base) + "variaciones-productinfo";
    }
    // The path handed back is the one MakeOwnFolders reports in `real`, not the one asked for.
    // Callers have to expect "" and skip their caching then.
    std::vector<trust::Fault> faults;
    std::string real;
    return trust::MakeOwnFolders(folder, faults, &real) ? real : std::string();
}

void ServiciosArticulo::PrepararListaPrecios(forms::ListView& lista) {
    lista.ColumnHeaders().Clear();
    // The order is shared with other methods: the first column is the row's own text, the other
    // five are the sub-items 1 to 5 set by AddGetPriceListItem. ListView1_DblClick reads the
    // address from number 5, so a moved column has to be moved there too.
    for (const char* caption : {"Comencio", "Fecha", "Precio", "Cantidad Disponible", "Disponible", " URL"})
        lista.ColumnHeaders().Add(caption);
    lista.SetLabelEdit(1);
}

void ServiciosArticulo::AddGetPriceListItem(forms::ListView& lista, const PriceListItem& item) {
    vb::ErrorSteps steps("AddGetPriceListItem", [](const vb::RuntimeError& e, const std::string& r) {
        return suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, r);
    });
    // The pointer stays null when the row could not be added; the remaining steps all write
    // through it, so they are left out then.
    forms::ListItem* row = nullptr;
    steps.run([&] { row = &lista.ListItems().Add({}, item.commerce); });
    if (!row) return;
    steps.run([&] { (void)ObtenerIndiceIcono(ClaveIcono(item.commerce)); });
    steps.run([&] { row->SetSubItems(1, vb::Format(vb::Variant(item.priceDate), "dd/mm/yy")); });
    steps.run([&] { row->SetSubItems(2, "$ " + vb::Format(vb::Variant(item.currentPrice), "########0.00")); });
    steps.run([&] { row->SetSubItems(3, std::to_string(item.availableQuantity)); });
    steps.run([&] { row->SetSubItems(4, item.isAvailable ? "SI" : "NO"); });
    steps.run([&] { row->SetSubItems(5, item.url); });
}

void ServiciosArticulo::PaintListviewItem(forms::ListItem& listviewItem, forms::Color Color, bool bold) {
    listviewItem.SetForeColor(Color);
    listviewItem.SetBold(bold);
    // The row's own text and its sub-items carry colour and weight separately, so each is set. The
    // bound of 5 goes with the five columns after the first.
    for (int i = 1; i <= 5; ++i) {
        listviewItem.SetSubItemForeColor(i, Color);
        listviewItem.SetSubItemBold(i, bold);
    }
}

bool ServiciosArticulo::TryGetFavIconCommerce(const std::string& commerce, const std::string& iconFile) {
    try {
        // An icon already on disk is taken as it is, without a request. A runtime error is shown
        // and turned into false, so a shop without icon does not stop the others from being
        // listed.
        if (ArchivoExiste(iconFile)) return true;
        std::string err;
        return DownloadCommerceFavIcon(commerce, iconFile, err, std::string("ICO"));
    } catch (const vb::RuntimeError& e) {
        suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, "TryGetFavIconCommerce");
        return false;
    }
}

std::string ServiciosArticulo::CarpetaImagenes() const {
    const std::string setting = vb::Trim(Setting("PRODUCTINFO_CACHE_IMAGE_DIRECTORY"));
    // The configured folder counts only if it exists already; it is not created here. Otherwise
    // the per-user cache is used, whose answer may be "".
    if (!setting.empty() && Rt_ImgThumbs::ExisteCarpeta(setting)) return setting;
    return const_cast<ServiciosArticulo*>(this)->ObtenerCarpetaTemporal();
}

std::string ServiciosArticulo::ObtenerDescMaestra2025(const std::string& Codigo, bool& /*pError*/,
                                                      std::string& /*Mensaje*/, bool llenarlist) {
    std::string result;
    vb::ErrorSteps steps("ObtenerDescMaestra2025", [](const vb::RuntimeError& e, const std::string& r) {
        return suite::gUtil().MuestraError(e, suite::ClsUtilidades::kBotonesError, r);
    });
    // An unreadable picture or icon raises 481, which is passed over so that the prices are still
    // listed.
    steps.passOver({kInvalidPicture});
    // `llenarlist` is true when ObtenerDescMaestra has already filled the fields; they must then
    // stay as they are, and only the list and the picture are dealt with. Otherwise the window is
    // reset first and the code written afterwards, so that it stands whatever the reset does to
    // its box.
    if (!llenarlist) {
        steps.run([&] { Inicializa(); });
        steps.run([&] { Campo("Codigo").SetText(Codigo); });
    }
    steps.run([&] { c_.Label9->SetTag(Codigo); });
    steps.run([&] { LeerServicio(); });
    steps.run([&] { c_.ListView1->ListItems().Clear(); });
    // The results of the previous look-up are emptied before the request, so a failed one returns
    // an empty description and not that of another article.
    steps.run([&] {
        c_.LblProceso->SetCaption("");
        pDescription.clear();
        pDescriptionBrand.clear();
        pDescriptionUnitOfMeasurement.clear();
        pImageLinkToDownload.clear();
        pImageName.clear();
    });
    steps.run([&] { Estado("Consultando Base Maestra...", kAmarillo); });
    if (steps.left()) return {};

    bool ok = false;
    steps.run([&] { ok = GetProductInfo(Codigo); });
    if (steps.left()) return {};
    if (!ok) {
        c_.LblProceso->SetVisible(true);
        c_.LblProceso->SetCaption(
            "No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: \r\n\r\n" +
            ErrMessage);
        return pDescription;
    }

    std::string nombreImagen = ImageName;
    std::string carpeta;
    if (!llenarlist) {
        steps.run([&] { Campo("Descripcion").SetText(vb::UCase(Description)); });
        steps.run([&] { Desc("idtipo").SetText(vb::UCase(DescriptionBrand)); });
        steps.run([&] { Desc("IdUnidad").SetText(vb::UCase(DescriptionUnitOfMeasurement)); });
        // The results are read back from the boxes, not from the answer, so they match what the
        // window shows, upper case included.
        steps.run([&] {
            pDescription = Campo("Descripcion").Text();
            pDescriptionBrand = Desc("idtipo").Text();
            pDescriptionUnitOfMeasurement = Desc("IdUnidad").Text();
            pImageLinkToDownload = ImageLinkToDownload;
            pImageName = ImageName;
        });
        // The picture is asked for as JPG and may be kept as the article's own, so it gets the
        // ".jpg" ending and goes to the configured folder. The other branch keeps the service's
        // name and uses the temporary cache.
        steps.run([&] { nombreImagen = NombreImagenProducto(ImageName, Codigo, true); });
        steps.run([&] { carpeta = CarpetaImagenes(); });
    } else {
        steps.run([&] { nombreImagen = NombreImagenProducto(ImageName, Codigo, false); });
        steps.run([&] { carpeta = ObtenerCarpetaTemporal(); });
    }
    if (steps.left()) return {};

    // The stored article's own picture is never replaced by the service's.
    const bool muestraGuardado = llenarlist && c_.mExiste && *c_.mExiste;
    // ImageName is tested besides nombreImagen because NombreImagenProducto falls back to the
    // barcode: a product without a picture would still have a file name here.
    if (c_.ChkBaseMaestra->Value() == forms::vbChecked && !muestraGuardado && !vb::Trim(ImageName).empty() &&
        !nombreImagen.empty() && !carpeta.empty()) {
        std::string ruta;
        steps.run([&] { ruta = AgregaBarra(carpeta) + Rt_ImgThumbs::NombreArchivoSeguro(nombreImagen); });
        // A file already in the cache saves the request. After a failed download the path is
        // emptied, so neither the picture nor the field is touched.
        steps.run([&] {
            if (!ArchivoExiste(ruta) && !DownloadProductImage(Codigo, ruta, ErrMessage, std::string("JPG")))
                ruta.clear();
        });
        if (!ruta.empty()) {
            // The loading step can be passed over, so a flag tells whether it reached its end.
            // Without it RutaImagen would name a file that is no picture.
            bool cargada = false;
            steps.run([&] {
                c_.imglogo->SetPicture(LoadPicture(ruta));
                cargada = true;
            });
            if (cargada) {
                steps.run([&] { Campo("RutaImagen").SetText(ruta); });
                steps.run([&] { Escalar_Imagen(c_.imglogo->Picture(), *c_.PicLogo); });
            }
        }
    }
    if (steps.left()) return {};

    steps.run([&] {
        // The list view is detached before the images are cleared and their size is set; it is
        // bound again after the loop, once the icons are in.
        forms::ImageList& imagenes = *c_.ImageList1;
        if (imagenes.Count() > 0) {
            c_.ListView1->SetSmallIcons(nullptr);
            imagenes.Clear();
            imagenes.SetImageSize(16, 16);
        }
    });
    // The shops' icons live in the cache alone: without one the rows go without.
    std::string cacheIconos;
    steps.run([&] { cacheIconos = ObtenerCarpetaTemporal(); });
    for (const PriceListItem& precio : mPrecios) {
        if (cacheIconos.empty()) break;
        std::string icono;
        steps.run([&] {
            icono = AgregaBarra(cacheIconos) + Rt_ImgThumbs::NombreArchivoSeguro(precio.commerce + "fav-icon.ico");
        });
        // A shop may appear with several prices but its key may be entered only once, hence the
        // Exists test. For the second price the icon is already on disk, so it is not fetched
        // again.
        steps.run([&] {
            const std::string clave = ClaveIcono(precio.commerce);
            if (TryGetFavIconCommerce(precio.commerce, icono) && !c_.ImageList1->Exists(clave))
                c_.ImageList1->Add(LoadPicture(icono), clave);
        });
        if (steps.left()) return {};
    }
    steps.run([&] { c_.ListView1->SetSmallIcons(c_.ImageList1); });

    // The best offer is tracked by its row: a price of 0 is a price like
    // any other, not "no best offer yet".
    std::optional<vb::Currency> mejorPrecio;
    // Counts from 1 as the list's rows do, with 0 for no offer. Row i + 1 belongs to price i
    // because the list was emptied above and is filled in the order of mPrecios.
    int mejorFila = 0;
    for (size_t i = 0; i < mPrecios.size(); ++i) {
        const PriceListItem& p = mPrecios[i];
        steps.run([&] { AddGetPriceListItem(*c_.ListView1, p); });
        const long dias = DaysFromToday(p.priceDate);
        // An offer has to be dated today or later, be available and have stock. The comparison is
        // strict, so the first of equal prices wins: 120, 95, 95 selects row 2.
        if (dias >= 0 && p.isAvailable && p.availableQuantity >= 1 && (!mejorPrecio || p.currentPrice < *mejorPrecio)) {
            mejorPrecio = p.currentPrice;
            mejorFila = static_cast<int>(i) + 1;
        }
        // Prices five or more days old, without stock or not available turn red. One dated three
        // days ago stays plain, yet cannot be the best offer. The row painted is the last one,
        // which was just added.
        if (dias <= -5 || p.availableQuantity == 0 || !p.isAvailable) {
            steps.run([&] {
                PaintListviewItem(c_.ListView1->ListItems().Item(c_.ListView1->ListItems().Count()), kRojo, false);
            });
        }
        if (steps.left()) return {};
    }
    // Painted after the loop because a later row may still be cheaper. The conditions for the best
    // offer exclude those for red, so no row gets both.
    if (mejorFila > 0) {
        steps.run([&] { PaintListviewItem(c_.ListView1->ListItems().Item(mejorFila), kVerdeOferta, true); });
    }
    result = pDescription;
    return result;
}

std::string ServiciosArticulo::ObtenerDescMaestra(const std::string& Codigo, bool& pError, std::string& Mensaje) {
    std::string result;
    vb::ErrorSteps steps("ObtenerDescMaestra", ManejoErroresAsk());
    // The code is not in the master base: the message, in the process label.
    auto noExiste = [&] {
        pError = true;
        Mensaje = kNoExiste;
        c_.LblProceso->SetCaption(Mensaje);
        c_.LblProceso->Refresh();
        c_.LblProceso->SetBackColor(kBlanco);
    };
    std::string valor;
    steps.run([&] { valor = std::to_string(c_.ChkBaseMaestra->Value()); });
    // With the look-up switched off, pError and Mensaje keep the caller's values; only the label
    // tells.
    if (!ValorLogico(valor, vb::Variant(true))) {
        Estado("Consultando Base Maestra DESACTIVADA...", kAmarillo);
        return {};
    }
    std::string prefijo;
    steps.run([&] {
        Estado("Consultando Base Maestra...", kAmarillo);
        prefijo = vb::Trim(Setting("WSArticulos"));
    });
    if (steps.left()) return result;
    // A missing service address is not treated as an error of the look-up: pError becomes false
    // and the label says where to configure it.
    if (prefijo.empty()) {
        Estado("NO ESTA CONFIGURADO EL WEB SERVICE DE ARTICULOS,  Vaya a Utilidades, Configuracion del Sistema, "
               "Solapa Articulos",
               std::nullopt);
        pError = false;
        return {};
    }
    if (vb::Trim(Codigo).empty()) {
        Mensaje = "Debe informar el codigo.";
        forms::MsgBox("Debe informar el numero de Codigo de Barras", forms::vbCritical + forms::vbOKOnly,
                      "Aviso al Operador");
        pError = true;
        return {};
    }
    // The failure text is put up before the request, so it is already there if the transfer ends
    // in an error; the paths that go on write over it.
    Estado("NO SE PUDO CONECTAR AL WEB SERVICE DE ARTICULOS", std::nullopt);
    http::Options opciones;
    // Has to come before the limits are copied, because it is what sets them from the settings.
    LeerServicio();
    opciones.connectTimeoutMs = Limites().connectTimeoutMs;
    opciones.totalTimeoutMs = Limites().totalTimeoutMs;
    opciones.maxBodyBytes = Limites().maxBodyBytes;
    // Only a service that cannot be reached at all hands over to the product
    // look-up; any other failed transfer goes to the error dialog.
    http::Response r;
    bool sinConexion = false;
    // An unreachable service is only flagged, since a raised error would go to the dialog. Other
    // failures are raised inside the step so that the error handler gets them.
    steps.run([&] {
        r = http::Get(prefijo + EncodePathSegment(vb::Trim(Codigo)), opciones);
        if (r.transferred) return;
        if (r.connectFailed) {
            sinConexion = true;
            return;
        }
        vb::Raise(vb::err::Unspecified, r.error);
    });
    if (sinConexion) {
        // The second look-up gets variables of its own, so pError and Mensaje keep what the caller
        // passed in. It fills the fields itself because nothing has been read yet.
        bool e2 = false;
        std::string m2;
        return ObtenerDescMaestra2025(Codigo, e2, m2, false);
    }
    if (steps.left()) return result;
    // An error page is no answer: it never reaches the JSON reader.
    const std::string texto = r.status == 200 ? r.body : std::string();
    // `articulo` points into this tree, so the tree is declared outside the step that parses it
    // and has to outlive the reads further down.
    JsonValue arbol;
    const JsonDictionary* articulo = nullptr;
    // An answer with a status other than 200 was replaced by an empty text, so it ends like an
    // empty answer: the code is reported as not existing.
    bool vacio = vb::Trim(texto).empty();
    if (!vacio) {
        steps.run([&] {
            arbol = ParseJson(texto);
            // The answer is an array holding one object; brackets inside its
            // texts are kept.
            if (const JsonCollection* lista = arbol.collection()) {
                // An empty array means that the service knows no such article, which is no error.
                // Item counts from 1. An answer that holds no object at all raises an error below.
                if (lista->Count() == 0) {
                    vacio = true;
                    return;
                }
                articulo = lista->Item(1).dictionary();
            } else {
                articulo = arbol.dictionary();
            }
            if (!articulo) vb::Raise(vb::err::ObjectVariableNotSet, vb::DescriptionOf(vb::err::ObjectVariableNotSet));
        });
        if (steps.left()) return result;
    }
    if (vacio) {
        c_.LblProceso->SetCaption("NO HAY INFO");
        noExiste();
        return {};
    }
    // Gives a member as text: a text as it is, a number in its written form, and any other kind as
    // empty.
    auto texto_de = [&](const char* miembro) {
        const JsonValue& v = articulo ? articulo->Get(miembro) : JsonValue();
        return v.isText() ? v.text() : (v.kind() == JsonValue::Kind::Number ? v.number().toText() : std::string());
    };
    const std::string descripcion = texto_de("descripcion");
    if (!vb::Trim(descripcion).empty()) {
        result = descripcion;
        std::string rubro = texto_de("descRubro"), marca = texto_de("descMarca"), unidad = texto_de("descUnidad");
        std::string codRubro, codMarca, codUnidad;
        // The three codes are looked up before a field is written, so a look-up that ends the
        // procedure leaves the fields as they were.
        steps.run([&] {
            std::string t = "v_ta_rubros";
            codRubro = ElCodigo(t, rubro);
        });
        steps.run([&] {
            std::string t = "V_TA_TipoArticulo";
            codMarca = ElCodigo(t, marca);
        });
        steps.run([&] {
            std::string t = "v_ta_unidad";
            codUnidad = ElCodigo(t, unidad);
        });
        if (steps.left()) return result;
        steps.run([&] { Campo("idRubro").SetText(codRubro); });
        steps.run([&] { Campo("idTipo").SetText(codMarca); });
        steps.run([&] { Campo("idUnidad").SetText(codUnidad); });
        steps.run([&] { LabelDesc("idRubro").SetCaption(rubro); });
        steps.run([&] { LabelDesc("idTipo").SetCaption(marca); });
        steps.run([&] { LabelDesc("idUnidad").SetCaption(unidad); });
        if (steps.left()) return result;
        c_.LblProceso->SetBackColor(kVerde);
        Estado("Encontrado...", std::nullopt);
        bool e2 = false;
        std::string m2;
        // Called with true so that the fields written above stay and only prices and picture are
        // added. Its result is dropped; the description returned is the first service's.
        ObtenerDescMaestra2025(Codigo, e2, m2, true);
        return result;
    }
    bool e2 = false;
    std::string m2;
    // An article without description is looked up in the product service, which fills the fields.
    // noExiste has to come afterwards because that look-up writes to the same label.
    ObtenerDescMaestra2025(Codigo, e2, m2, false);
    noExiste();
    return {};
}

void ServiciosArticulo::PerformSearch(const std::string&) {}

bool ServiciosArticulo::AbrirDireccionWeb(const std::string& direccion) {
    // Addresses in the list come from a service's answer. Only web addresses are passed on, since
    // the system would open a local path or another scheme with whatever program is tied to it.
    if (!forms::IsWebAddress(direccion)) {
        forms::MsgBox("La direccion no es una direccion web (http o https) y no se abrira:\r\n" + direccion,
                      forms::vbCritical + forms::vbOKOnly, "Aviso al operador");
        return false;
    }
    return forms::Host().OpenDocument(direccion);
}

void ServiciosArticulo::ListView1_DblClick() {
    forms::ListItem* fila = c_.ListView1->SelectedItem();
    if (!fila) {
        forms::MsgBox("Debe seleccionar un item para abrir. Verifiquelo y vuelva a intentarlo",
                      forms::vbCritical + forms::vbOKOnly, "Aviso al operador");
        return;
    }
    AbrirDireccionWeb(fila->SubItems(5));
}

// Refuses each edit, so the shop's name in the first column cannot be changed by typing.
void ServiciosArticulo::ListView1_BeforeLabelEdit(bool& Cancel) { Cancel = true; }

void ServiciosArticulo::ListView1_Click() {}

std::string ServiciosArticulo::CarpetaTemporales() const {
    // ResolverRuta gives "" for a path of fewer than 3 characters, so a missing or blank picture
    // folder leads to the program folder.
    const std::string carpeta = Rt_ImgThumbs::ResolverRuta(c_.mRutaImagenes ? *c_.mRutaImagenes : std::string());
    return carpeta.empty() ? AgregaBarra(suite::App::Path()) : carpeta;
}

std::string ServiciosArticulo::ArchivoTemporal(const std::string& nombre) {
    // The generator is seeded once and shared by all calls, so files made for the same article in
    // a row get different names.
    static std::mt19937_64 rng{std::random_device{}()};
    const std::string base = CarpetaTemporales();
    std::error_code ec;
    fs::create_directories(base, ec);
    // Holds 16 hexadecimal digits and the closing zero. The zero padding keeps the length fixed,
    // as in "TMP_123_" followed by 16 digits and ".jpg".
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(rng()));
    return base + "TMP_" + Rt_ImgThumbs::NombreArchivoSeguro(nombre) + "_" + suffix + ".jpg";
}

void ServiciosArticulo::CmdPegar_Click() {
    vb::ErrorSteps steps("CmdPegar_Click", ManejoErroresAsk());
    std::vector<std::uint8_t> portapapeles;
    std::string ruta;
    steps.run([&] {
        portapapeles = forms::Host().ClipboardPicture();
        // A clipboard without a picture is reported as an invalid picture and not ignored.
        if (portapapeles.empty()) vb::Raise(kInvalidPicture);
    });
    steps.run([&] { ruta = ArchivoTemporal(Rt_ImgThumbs::NombreImagenSeguro(vb::Trim((*c_.TxtFields)(0).Text()))); });
    steps.run([&] {
        if (!images::WriteBitmap(portapapeles, ruta)) vb::Raise(vb::err::PathFileAccessError);
        // Noted only after the file was written, together with the folder of this moment: the
        // window's picture folder may have changed by the time the file is removed.
        temporales_.emplace_back(ruta, CarpetaTemporales());
    });
    steps.run([&] { Campo("Rutaimagen").SetText(ruta); });
    steps.run([&] { c_.imglogo->SetPicture(LoadPicture(ruta)); });
    steps.run([&] { Escalar_Imagen(c_.imglogo->Picture(), *c_.PicLogo); });
}

void ServiciosArticulo::CmdBuscar1_Click() {
    try {
        // The dialog is made on first use and kept for the following ones.
        if (!dialogo_) dialogo_ = std::make_unique<suite::ClsDialogoArchivo>();
        dialogo_->FiltroArchivos = "Archivos de Imagenes|*.Bmp;*.Wmf;*.Jpg;*.Gif;*.ico";
        dialogo_->TituloDialogo = "Buscar Archivos";
        dialogo_->ModoDialogo = 1;
        dialogo_->OpcionDialogo = true;
        dialogo_->MuestraAbrir();
        const std::string ruta = dialogo_->NombreArchivo;
        // An empty name means that no file was chosen; the field and the picture shown stay as
        // they are.
        if (ruta.empty()) return;
        Campo("RutaImagen").SetText(vb::Trim(ruta));
        AsignarFoto(ruta);
    } catch (const vb::RuntimeError&) {
        // Any failure ends the command with the steps done so far.
    }
}

void ServiciosArticulo::CmdGoogle_Click() {
    const std::string texto = FormValue(vb::Trim((*c_.TxtFields)(1).Text()));
    // The text is appended with nothing in between, so the search page's address has to end
    // exactly where the query value belongs.
    AbrirDireccionWeb(direcciones_.paginaBusqueda + texto);
}

// Takes the picture off the window and empties its path; the file itself is not deleted.
void ServiciosArticulo::CmdQuitar1_Click() {
    c_.imglogo->SetPicture({});
    c_.PicLogo->SetPicture({});
    c_.PicLogo->Cls();
    Campo("RutaImagen").SetText("");
}

void ServiciosArticulo::DescargarImagen() {
    c_.lblMensaje->SetCaption("Descargando imagen...");
    std::string codigo = Campo("Codigo").Text();
    // The barcode is asked for only when the field is blank. A cancelled box counts as an empty
    // answer and ends with the message below.
    if (vb::Trim(codigo).empty()) codigo = forms::InputBox("Ingrese el codigo de barras", "Codigo de Barra", "").value_or("");
    codigo = vb::Trim(codigo);
    if (codigo.empty()) {
        c_.lblMensaje->SetCaption("para descargar la imagen debe informar el codigo de barras...");
        return;
    }
    Campo("Codigo").SetText(codigo);
    const std::string base = vb::Trim(direcciones_.servidorImagenes);
    c_.lblMensaje->SetCaption("Descargando imagen...");
    const std::string ruta = ArchivoTemporal(vb::Trim((*c_.TxtFields)(0).Text()));
    std::error_code ec;
    fs::remove(ruta, ec);
    std::string err;
    bool ok = false;
    // Without a usable picture server `ok` stays false, and the command ends with the same message
    // as for a picture that was not found.
    if (http::IsHttpAddress(base)) {
        // The slash is part of the added text, so the base address is expected without one at its
        // end. The code is encoded as one segment and cannot add further path parts.
        const std::string direccion = base + "/UPC/" + EncodePathSegment(codigo) + ".png";
        ok = Download(direccion, ruta, err);
    }
    if (!ok || !ExisteArchivo(ruta)) {
        fs::remove(ruta, ec);
        c_.lblMensaje->SetCaption("No se encontro la imagen para el Codigo " + codigo);
        return;
    }
    c_.lblMensaje->SetCaption("Imagen descargada con exito...");
    // Deletes the file when the method is left, also when LoadPicture raises an error. The picture
    // is held in memory by its bytes, so it no longer needs the file; that is why this file is not
    // entered in temporales_.
    struct Remove {
        std::string path;
        ~Remove() {
            std::error_code e;
            fs::remove(path, e);
        }
    } remove{ruta};
    c_.PicLogo->SetPicture(LoadPicture(ruta));
}

void ServiciosArticulo::AsignarFoto(const std::string& Imagen) {
    try {
        if (ArchivoExiste(Imagen)) {
            // The tool tip gets the path last, so it names the file only after it was loaded and
            // drawn. An unreadable file ends in the handler, which shows the reason and empties
            // imglogo.
            c_.imglogo->SetPicture(LoadPicture(Imagen));
            Escalar_Imagen(c_.imglogo->Picture(), *c_.PicLogo);
            c_.imglogo->SetToolTipText(Imagen);
        } else {
            c_.imglogo->SetToolTipText("No existe el archivo...");
            c_.imglogo->SetPicture({});
            c_.PicLogo->SetPicture({});
        }
    } catch (const vb::RuntimeError& e) {
        forms::MsgBox(e.Description(), forms::vbCritical + forms::vbOKOnly, "Aviso al operador!!!");
        c_.imglogo->SetPicture({});
    }
}

void ServiciosArticulo::Escalar_Imagen(const forms::Picture& Img1, forms::PictureBox& Destino) {
    if (Img1.IsEmpty()) return;
    Destino.SetPicture({});
    Destino.Cls();
    // A picture may hold its bytes or only a path; in the second case the file is read now.
    const std::vector<std::uint8_t> bytes = Img1.Bytes.empty() ? ReadBytes(Img1.Path) : Img1.Bytes;
    const auto size = images::PictureSize(bytes);
    if (!size) vb::Raise(kInvalidPicture);
    // The controls measure in twips and the picture in pixels, so the picture is converted first.
    // At 15 twips per pixel, 200 x 100 pixels are 3000 x 1500 twips; a box of 1500 x 1500 reduces
    // them to 1500 x 750, with top at 375 to centre it.
    const int tx = forms::Host().TwipsPerPixelX(), ty = forms::Host().TwipsPerPixelY();
    float w = static_cast<float>(size->width * tx), h = static_cast<float>(size->height * ty);
    float mw = static_cast<float>(Destino.Width()), mh = static_cast<float>(Destino.Height());
    float nw = 0, nh = 0;
    Rt_ImgThumbs::AjustarATamano(w, h, mw, mh, nw, nh);
    dibujo_.left = (Destino.Width() - nw) / 2.0;
    dibujo_.top = (Destino.Height() - nh) / 2.0;
    dibujo_.width = nw;
    dibujo_.height = nh;
    forms::Picture dibujada;
    // Drawing is done in pixels, so the twips are divided back: the example gives a box of 100 x
    // 100 with the picture 25 pixels from the top. The box is at least 1 pixel each way, however
    // small the control is.
    dibujada.Bytes = images::DrawInBox(bytes, std::max(1, Destino.Width() / tx), std::max(1, Destino.Height() / ty),
                                       dibujo_.left / tx, dibujo_.top / ty, nw / tx, nh / ty);
    Destino.SetPicture(std::move(dibujada));
}

void ServiciosArticulo::BorrarImagenesTemporales() {
    // Each file is checked against the folder it was written for, not the present one. The list is
    // emptied even if a removal failed, so a second call does nothing.
    for (const auto& [ruta, carpeta] : temporales_) {
        std::error_code ec;
        if (Rt_ImgThumbs::DentroDeCarpeta(ruta, carpeta)) fs::remove(ruta, ec);
    }
    temporales_.clear();
}

}  // namespace product_info
