// The price of an article for a price class, from the article master or a
// price list: offers, currency, internal taxes, VAT split, the supplier
// chain of discounts and surcharges, a surcharge percent and pack prices.

#include <functional>
#include <optional>

#include "ado/Recordset.h"
#include "database/DB_Dll.h"
#include "forms/Constants.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "pricing/ProgramasSuite.h"
#include "pricing/clsTotales.h"
#include "runtime/DateTime.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"
#include "startup/ArticleCodes.h"
#include "startup/Configuration.h"
#include "startup/ErrorDialog.h"
#include "startup/ExchangeRates.h"
#include "startup/Formatting.h"
#include "startup/Globals.h"
#include "startup/ProgressSign.h"
#include "startup/ServerServices.h"
#include "suite/App.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kRutina = "ImporteLista";
constexpr const char* kVista = "VT_MA_PRECIOS_ARTICULOS";

constexpr const char* kMsgClase =
    "La Clase de Precio informada no es válida!!! (Debe ser de 1 a 8) y 0 para el costo";
constexpr const char* kMsgNoExiste = "El Artículo informado no existe!!!";
constexpr const char* kMsgNoEnLista = "El Artículo informado no existe en la lista de precios especificada";
constexpr const char* kMsgListaBase =
    "El Artículo informado no existe en la lista de precios especificada, se tomaran los precios de la lista base";
constexpr const char* kTituloCarga = "Error de Carga!!!";
constexpr const char* kTituloAviso = "Aviso al operador";

// Grid columns of the caller's line.
constexpr int kColPrecioOferta = 14;
constexpr int kColDtoLinea = 50;    // 50, 51, 52
// CadenaProveedor fills these nine columns in a fixed order, from Dto4 in 53 to Rec3 in 61.
constexpr int kColDtosArticulo = 53;  // 53 .. 61
constexpr int kColEtiquetaOferta = 90;
constexpr int kColCantidadOf2 = 104;
constexpr int kColCantidadOf3 = 105;

// Class 0 reads COSTO and 3 reads PRECIO3. Classes 9 and 10, which only the quantity offers set,
// give PRECIO9 and PRECIO10.
std::string ColumnaPrecio(int16_t clase) { return clase == 0 ? "COSTO" : "PRECIO" + std::to_string(clase); }

// A date typed in the workstation's format or written ISO; nullopt when the
// text is no date.
std::optional<vb::DateTime> FechaDeTexto(const std::string& texto) {
    const std::string t = vb::Trim(texto);
    if (t.empty()) return std::nullopt;
    // A failed ISO reading is expected for text in the workstation's format, so the exception is
    // dropped and the second reader decides.
    try {
        return vb::DateTime::fromIso(t);
    } catch (const vb::RuntimeError&) {
    }
    return vb::ReadDateText(t, vb::Locale::current());
}

// Null, empty, unreadable text and values that are neither date nor text all come back as nullopt,
// so callers have one case to test for "no date".
std::optional<vb::DateTime> FechaDeCampo(const vb::Variant& valor) {
    if (valor.isNull() || valor.isEmpty()) return std::nullopt;
    if (std::holds_alternative<vb::DateTime>(valor.raw())) return std::get<vb::DateTime>(valor.raw());
    if (valor.isText()) return FechaDeTexto(valor.toString());
    return std::nullopt;
}

// Whole number of a quantity, half to even.
int32_t Entero(vb::Currency cantidad) { return static_cast<int32_t>(cantidad.rounded(0).raw() / vb::Currency::kScale); }
int32_t Entero(double cantidad) { return vb::Variant(cantidad).toLong(); }

}  // namespace

// Working state of a single ImporteLista call. It keeps references to the caller's arguments, so
// it must not outlive that call, and changes to ClasePR and the options reach the caller directly.
struct clsTotales::CalculoPrecio {
    CalculoPrecio(clsTotales& totales, const std::string& lista, int16_t& clase, const std::string& articulo,
                  OpcionesImporteLista& opciones)
        : t(totales), idLista(lista), ClasePR(clase), CodArticulo(articulo), o(opciones) {}

    clsTotales& t;
    const std::string& idLista;
    // Offers overwrite this with mClaseOferta, 9 or 10, and the caller sees the new class after
    // the call.
    int16_t& ClasePR;
    const std::string& CodArticulo;
    OpcionesImporteLista& o;
    suite::ClsUtilidades& util = suite::gUtil();

    vb::Currency precio;
    // Stays 0 unless the options bring a rate; at 0 the VAT split divides by 1 and leaves the
    // price as it is.
    double tasa = 0;
    bool exento = false;
    std::string monedaArticulo;
    bool ofertaFecha = false;
    bool ofertaCantidad = false;
    // Units that the pack price covers. The division in Calcula also requires ofertaCantidad,
    // because the discount mode sets this count without changing the price.
    int32_t cantidadPack = 0;
    // Keeps its value between steps. Without a grid it remains 0, so the three line discounts
    // change nothing.
    double porcentaje = 0;
    std::string columna;

    ado::Recordset rsLista;
    ado::Recordset rsMaestro;
    ado::RecordsetPtr rsArticulo;
    // Does not own its row: it points to one of the recordsets above or to the caller's RsArt23.
    // Those members must live as long as the calculation reads fields.
    ado::Recordset* fila = nullptr;

    bool desdeLista = false;
    bool sinFila = false;   // priced through the not-found handling
    bool fin = false;       // the operation returns `precio` now
    vb::ErrorSteps pasos{kRutina, ManejoErroresAsk()};

    // Runs one step under the answer protocol; false once the operation ends.
    bool Paso(const std::function<void()>& paso) {
        // Once the operation has ended, later steps are not run at all, so a step may rely on
        // those before it not having ended the call.
        if (fin || pasos.left()) return false;
        pasos.run(paso);
        // Also false when the step itself has just set fin, which makes Calcula return at once.
        return !fin && !pasos.left();
    }

    // Needs fila to be set: unlike HayFila, it does not test the pointer.
    vb::Variant Campo(const std::string& columna) const { return util.ValorCampo((*fila)(columna)); }
    vb::Currency Moneda(const std::string& columna) const { return util.ConvierteAMoneda(Campo(columna)); }
    double Doble(const std::string& columna) const { return util.ConvierteADoble(Campo(columna)); }

    void Celda(int col, const std::string& texto) const {
        // Writes to the grid's current row, and does nothing when the caller passed no grid.
        if (o.MsFlexGrid) o.MsFlexGrid->SetTextMatrix(o.MsFlexGrid->Row(), col, texto);
    }

    // A null pointer counts as "no row", but a closed recordset raises, so a failed opening is not
    // mistaken for a missing article.
    bool HayFila() const {
        if (!fila) return false;
        if (fila->State() == 0) vb::Raise(vb::err::ObjectClosed);
        return !fila->Bof() && !fila->Eof();
    }

    vb::Currency Calcula();
    void AbreFila();
    void NoEncontrado();
    void Ofertas();
    void OfertaMaestro();
    void OfertasLista();
    void Conversion();
    void Iva();
    void CadenaProveedor();
};

// Runs the price through separate steps, each under the error protocol, in an order that matters:
// row, offers, column, currency, internal taxes, VAT, supplier chain, surcharge, pack. An early
// end returns whatever precio holds by then, which is zero until a price has been read.
vb::Currency clsTotales::CalculoPrecio::Calcula() {
    if (!Paso([&] {
            // The server's date is stored in the options, so the caller gets it back and the offer
            // and quotation steps below use the same day.
            if (o.FechaCPte.empty()) o.FechaCPte = vb::DateText(FechaServidor(), vb::Locale::current());
        }))
        return precio;
    if (!Paso([&] {
            // A blank article code ends the call with price zero and no message.
            if (vb::Trim(CodArticulo).empty()) fin = true;
        }))
        return precio;
    // Clears the label that an earlier pricing of the same grid row may have left.
    if (!Paso([&] { Celda(kColEtiquetaOferta, ""); })) return precio;
    if (!Paso([&] {
            ofertaCantidad = false;
            o.CodArtPro.clear();
            exento = false;
            if (o.TasaIVA != 0) tasa = o.TasaIVA;
        }))
        return precio;
    if (!Paso([&] {
            // Checked before any offer is applied. Because offers can leave 9 or 10 in the
            // caller's variable, it has to be reset before it is used for another call.
            if (ClasePR < 0 || ClasePR > 8) {
                forms::MsgBox(kMsgClase, forms::vbCritical | forms::vbOKOnly, kTituloCarga);
                fin = true;
            }
        }))
        return precio;
    if (!Paso([&] {
            ofertaFecha = false;
            desdeLista = !idLista.empty();
            // Needed before the row is opened, since NoEncontrado reads this column for the class
            // first asked for.
            columna = ColumnaPrecio(ClasePR);
        }))
        return precio;
    if (!Paso([&] { AbreFila(); })) return precio;
    if (!Paso([&] {
            if (!HayFila()) NoEncontrado();
        }))
        return precio;

    // A price found through NoEncontrado skips offers, currency, internal taxes and VAT, but still
    // goes through the supplier chain and the surcharge.
    if (!sinFila) {
        if (!Paso([&] { Ofertas(); })) return precio;
        // Worked out again because Ofertas may have changed the class; with the earlier column the
        // offer price would never be read.
        if (!Paso([&] { columna = ColumnaPrecio(ClasePR); })) return precio;
        if (!Paso([&] {
                // The currency code has a different column name in the list view and in the
                // article master. Code "0" is treated as "1", the base currency.
                monedaArticulo = vb::TextOf(Campo(desdeLista ? "IdMoneda" : "Moneda"));
                if (vb::Trim(monedaArticulo) == "0") monedaArticulo = "1";
            }))
            return precio;
        if (!Paso([&] { exento = (*fila)("Exento").Value().toBool(); })) return precio;
        if (!Paso([&] { precio = Moneda(columna); })) return precio;
        if (!Paso([&] { Conversion(); })) return precio;
        if (!Paso([&] {
                // Comes off before Iva runs, so that the VAT is split from an amount without these
                // taxes.
                if (t.mPreciosFinales) precio = precio - Moneda("Impuestos");
            }))
            return precio;
        if (!Paso([&] { Iva(); })) return precio;
    }

    if (!Paso([&] {
            // The chain reads discount fields from the current row. A zero price skips it, which
            // also covers the cases where NoEncontrado found no row at all.
            if (o.esproveedores && precio != vb::Currency()) CadenaProveedor();
        }))
        return precio;
    if (!Paso([&] {
            // Raises both prices by the same percent so that they stay in step: 200 with 5 becomes
            // 210. Zero or a negative percent is ignored.
            if (o.MPorcRecargo > 0) {
                precio = precio + t.ImportePorcentajeDto(precio, o.MPorcRecargo);
                o.PrecioConIVA = o.PrecioConIVA + t.ImportePorcentajeDto(o.PrecioConIVA, o.MPorcRecargo);
            }
        }))
        return precio;
    if (!Paso([&] {
            // PRECIO9 and PRECIO10 are pack prices in pack mode, so they are brought down to one
            // unit: 60 for a pack of 12 gives 5. The unit-price mode sets a pack of 1 and is not
            // divided.
            if (cantidadPack > 1 && ofertaCantidad) {
                precio = vb::Currency::fromDouble(precio.toDouble() / cantidadPack);
                o.PrecioConIVA = vb::Currency::fromDouble(o.PrecioConIVA.toDouble() / cantidadPack);
            }
        }))
        return precio;
    // Runs last, so that a VAT-inclusive price still at zero is built from the final net price,
    // with chain, surcharge and pack division included.
    Paso([&] {
        if (o.esproveedores && o.PrecioConIVA == vb::Currency() && !exento) {
            o.PrecioConIVA = t.ImporteConIva(precio, tasa);
        }
    });
    return precio;
}

// Chooses the row's source: without a list, the caller's open recordset or else ExisteArticulo;
// with a list, the price view. It does not test whether a row was found; HayFila does that in the
// next step.
void clsTotales::CalculoPrecio::AbreFila() {
    const std::string codigo = util.FormatoCodigo(std::string_view(vb::Trim(CodArticulo)), 25);
    if (!desdeLista) {
        // Taken at its current position without comparing the article code, so the caller must
        // already have placed it on the right row.
        if (o.RsArt23) {
            fila = o.RsArt23;
            return;
        }
        std::string cod = CodArticulo;
        bool porId = false;
        std::string descripcion, unidad, lote;
        double cantidad = 0;
        vb::Currency precioLeido;
        int16_t aviso = 0;
        ExisteArticulo(cod, rsArticulo, true, porId, descripcion, "", unidad, "", cantidad, precioLeido, lote, "",
                       aviso);
        // The member rsArticulo keeps the recordset alive behind this plain pointer. A null result
        // makes HayFila answer false.
        fila = rsArticulo.get();
        return;
    }
    // List prices are looked up by article, list and list type together; article and list codes
    // are first brought to the 25 and 4 character formats.
    std::string sql = std::string("SELECT * FROM ") + kVista + "  with(nolock)  WHERE IDARTICULO = " +
                      gDB().SQLValue(vb::Variant(codigo)) + " AND IDLISTA = " +
                      gDB().SQLValue(vb::Variant(util.FormatoCodigo(std::string_view(idLista), 4))) +
                      " AND TIPOLISTA = " + gDB().SQLValue(vb::Variant(o.TipoLista));
    gDB().AbrirRecordset(sql, rsLista);
    fila = &rsLista;
}

// Decides what an article without a row costs. With no list the call ends at zero; with a list the
// price may come from the article master, in the column of the class asked for.
void clsTotales::CalculoPrecio::NoEncontrado() {
    sinFila = true;
    if (vb::Trim(idLista).empty()) {
        forms::MsgBox(kMsgNoExiste, forms::vbCritical | forms::vbOKOnly, kTituloCarga);
        precio = vb::Currency();
        fin = true;
        return;
    }
    // Purchases restricted to the list never fall back on the master. The price is zero, and
    // SinMensajeError only silences the notice.
    if (o.esproveedores && t.mCompraSoloLoDeLista) {
        precio = vb::Currency();
        if (!o.SinMensajeError) forms::MsgBox(kMsgNoEnLista, forms::vbQuestion | forms::vbOKOnly, kTituloAviso);
        return;
    }
    std::string sql = "SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = " +
                      gDB().SQLValue(vb::Variant(util.FormatoCodigo(std::string_view(vb::Trim(CodArticulo)), 25)));
    gDB().AbrirRecordset(sql, rsMaestro);
    fila = &rsMaestro;
    if (!HayFila()) {
        forms::MsgBox(kMsgNoExiste, forms::vbCritical | forms::vbOKOnly, kTituloCarga);
        precio = vb::Currency();
        return;
    }
    // Here SinMensajeError does more than silence the message: the base price is not taken either,
    // and the result is zero.
    if (o.SinMensajeError) {
        precio = vb::Currency();
        return;
    }
    gCartel().CartelCerrar();
    forms::MsgBox(kMsgListaBase, forms::vbQuestion | forms::vbOKOnly, kTituloAviso);
    precio = RedondeaImporte(util.ConvierteAMoneda(Campo(columna)), -1);
    // Converts only a foreign-currency article on a base-currency document. With article currency
    // 2, document currency 1 and a rate of 900, a price of 10 becomes 9000.
    if (gUsaMultiplesMonedas && vb::Val(vb::TextOf(Campo("Moneda"))) > 1 && !(vb::Val(o.MonedaCpte) > 1)) {
        std::string moneda = vb::TextOf(Campo("Moneda"));
        const vb::Currency cotizacion = ObtieneCotizacion(moneda, o.FechaCPte);
        // A missing or broken quotation never turns a price into 0 or a negative.
        if (cotizacion > vb::Currency()) precio = precio * cotizacion;
    }
}

void clsTotales::CalculoPrecio::Ofertas() {
    if (!desdeLista) {
        OfertaMaestro();
        return;
    }
    // Only the list view supplies the supplier's article code; for master prices it stays cleared.
    o.CodArtPro = vb::TextOf(Campo("IDARTICULOPROVEEDOR"));
    OfertasLista();
}

void clsTotales::CalculoPrecio::OfertaMaestro() {
    // The offer class answers a request for a sale price only, never for the cost.
    if (pricing::EsProgramaSinOfertaMaestro(suite::App::EXEName()) || t.mClaseOferta == 0) return;
    if (ClasePR < 1 || ClasePR > 8) return;
    // The offer class applies only if its column holds a positive price. The two prices are not
    // compared, so the offer price is taken even when it is the higher one.
    if (Moneda(ColumnaPrecio(t.mClaseOferta)) > vb::Currency()) {
        ClasePR = t.mClaseOferta;
        Celda(kColEtiquetaOferta, "Precio Oferta");
    }
}

// Settles the dated offer first and the quantity tiers second. In the unit-price and pack modes a
// matching tier therefore replaces the dated offer's class, while in the discount mode a dated
// offer blocks the tiers.
void clsTotales::CalculoPrecio::OfertasLista() {
    // A dated offer needs an offer class to price at: without one the row's
    // own class stands.
    const std::optional<vb::DateTime> desde = FechaDeCampo((*fila)("fhofertadesde").Value());
    if (t.mClaseOferta != 0 && desde) {
        const std::optional<vb::DateTime> fecha = FechaDeTexto(o.FechaCPte);
        // Both ends of the period are inclusive, and the document's date counts, not today's.
        if (fecha && *fecha >= *desde) {
            const vb::Variant hastaValor = (*fila)("fhofertahasta").Value();
            // A null end date means the offer has no end. An end date that is present but cannot
            // be read as a date gives no offer.
            if (!hastaValor.isNull()) {
                const std::optional<vb::DateTime> hasta = FechaDeCampo(hastaValor);
                if (hasta && *fecha <= *hasta) {
                    ClasePR = t.mClaseOferta;
                    ofertaFecha = true;
                }
            } else {
                ClasePR = t.mClaseOferta;
                ofertaFecha = true;
            }
        }
    }

    if (o.MsFlexGrid && !ofertaFecha) {
        Celda(kColCantidadOf2, vb::TextOf(Campo("cantidadof2")));
        Celda(kColCantidadOf3, vb::TextOf(Campo("cantidadof3")));
    }

    // Without a positive quantity no tier is examined and the class stands as the dated offer left
    // it.
    if (!(o.CantidadOferta > 0)) return;
    // A tier whose quantity rounds to no unit is no tier, in every mode.
    const vb::Currency q2 = Moneda("cantidadof2"), q3 = Moneda("cantidadof3");
    // The second test also protects the remainder below from a zero divisor: a tier quantity of
    // 0.4 is positive but rounds to 0.
    const bool tramo2 = q2 > vb::Currency() && Entero(q2) != 0;
    const bool tramo3 = q3 > vb::Currency() && Entero(q3) != 0;

    // The tier quantity is a minimum here. Tier 3 is tested last and wins when both are met: with
    // tiers at 6 and 12, a quantity of 15 ends in class 10.
    if (t.mOfertaCantidadPrecioUnitario) {
        if (tramo2 && q2.toDouble() <= o.CantidadOferta) {
            cantidadPack = 1;
            ClasePR = 9;
            ofertaCantidad = true;
        }
        if (tramo3 && q3.toDouble() <= o.CantidadOferta) {
            cantidadPack = 1;
            ClasePR = 10;
            ofertaCantidad = true;
        }
    } else if (t.mOfertaPorDescuento) {
        // The class and ofertaCantidad stay as they were, so the row's own price is returned and
        // the offer price only goes into the grid cell. A global discount or a dated offer rules
        // this out.
        if (tramo2 && o.DtoGlobal == 0 && !ofertaFecha && q2.toDouble() <= o.CantidadOferta) {
            cantidadPack = Entero(q2);
            Celda(kColPrecioOferta, vb::Variant(Moneda("precio9")).toString());
        }
        if (tramo3 && o.DtoGlobal == 0 && !ofertaFecha && q3.toDouble() <= o.CantidadOferta) {
            cantidadPack = Entero(q3);
            Celda(kColPrecioOferta, vb::Variant(Moneda("precio10")).toString());
        }
        if (o.MsFlexGrid) {
            const vb::Currency celda =
                util.ConvierteAMoneda(vb::Variant(o.MsFlexGrid->TextMatrix(o.MsFlexGrid->Row(), kColPrecioOferta)));
            // Removes an offer price left from a larger quantity, for instance when the line goes
            // from 6 to 4 units with tier 2 at 6.
            if (celda > vb::Currency() && q2.toDouble() > o.CantidadOferta) Celda(kColPrecioOferta, "");
        }
    } else {
        // Pack mode: a quantity that is a whole number of packs takes the pack price.
        const int32_t cantidad = Entero(o.CantidadOferta);
        // With packs of 12, 24 units qualify and 25 do not. When both tiers divide the quantity,
        // tier 3 replaces tier 2: 24 units with packs of 6 and 12 take class 10 and a pack of 12.
        if (tramo2 && cantidad % Entero(q2) == 0) {
            cantidadPack = Entero(q2);
            ClasePR = 9;
            ofertaCantidad = true;
        }
        if (tramo3 && cantidad % Entero(q3) == 0) {
            cantidadPack = Entero(q3);
            ClasePR = 10;
            ofertaCantidad = true;
        }
    }
}

void clsTotales::CalculoPrecio::Conversion() {
    if (!gUsaMultiplesMonedas) return;
    // On a document in a currency above 1 the price is left in the article's own currency.
    if (vb::Val(o.MonedaCpte) > 1) return;
    if (vb::EqualsNoCase(vb::Trim(monedaArticulo), vb::Trim(o.MonedaCpte))) return;
    std::string moneda = monedaArticulo;
    const vb::Currency cotizacion = ObtieneCotizacion(moneda, o.FechaCPte);
    // A rate of zero or less leaves the price unconverted. With a valid rate of 900, a price of 10
    // becomes 9000.
    if (cotizacion > vb::Currency()) precio = precio * cotizacion;
}

// Splits a VAT-inclusive price: 121 at 21 leaves 121 in PrecioConIVA and 100 in precio. For a list
// the row's ConIva flag decides; for the master, the class and the settings do.
void clsTotales::CalculoPrecio::Iva() {
    if (!vb::Trim(idLista).empty()) {
        const vb::Variant conIva = (*fila)("ConIva").Value();
        // When the flag is off or the class is the cost, neither TieneIVA nor PrecioConIVA is
        // written, and the options keep the values they came with.
        if (!conIva.isNull() && conIva.toBool() && ClasePR != 0) {
            if (!exento) {
                o.PrecioConIVA = precio;
                precio = t.ImporteSinAlicIva(precio, tasa);
                o.TieneIVA = true;
            } else {
                o.TieneIVA = false;
                o.PrecioConIVA = vb::Currency();
            }
        }
        return;
    }
    // ClasePR is the class after offers. The general master setting is ignored in purchasing
    // programs and for returns to a supplier, but class 2 with mClase2ConIVA counts there too.
    const bool conIva = (ClasePR == 2 && t.mClase2ConIVA) ||
                        (!pricing::EsProgramaCompras(suite::App::EXEName()) && t.mMaestroArticuloConIVA &&
                         !t.gDevolucionProveedor);
    if (!conIva || exento) {
        o.TieneIVA = false;
        o.PrecioConIVA = vb::Currency();
        return;
    }
    if (ClasePR > 0) {
        o.PrecioConIVA = precio;
        precio = t.ImporteSinAlicIva(precio, tasa);
        o.TieneIVA = true;
    }
}

// Applies line discounts, article discounts and surcharges one upon another, each to the result of
// the one before and each turned into currency before the next.
void clsTotales::CalculoPrecio::CadenaProveedor() {
    // Stored before the first discount, so the caller receives the list price next to the net one.
    o.Precio_Lista = precio;
    if (t.mCompraImporteListaBruto) {
        // With gross list prices the whole calculation ends here, so the surcharge, pack and VAT
        // steps in Calcula do not run either.
        fin = true;
        return;
    }
    for (int col = kColDtoLinea; col < kColDtoLinea + 3; ++col) {
        if (o.MsFlexGrid) {
            porcentaje = util.ConvierteAMoneda(vb::Variant(o.MsFlexGrid->TextMatrix(o.MsFlexGrid->Row(), col)))
                             .toDouble();
        }
        // Discounts cascade instead of adding up: 100 with 10 and 5 goes to 90 and then 85.5, not
        // 85.
        precio = precio - t.ImportePorcentajeDto(precio, porcentaje);
    }

    bool ventana = false;
    const std::optional<vb::DateTime> desde = FechaDeCampo((*fila)("FhDtoDesde").Value());
    const std::optional<vb::DateTime> hasta = FechaDeCampo((*fila)("FhDtoHasta").Value());
    // With both dates present, the server's present time must lie between them, ends included; the
    // document's date plays no part.
    if (desde && hasta) {
        const vb::DateTime ahora = FechaServidor();
        ventana = *hasta >= *desde && *desde <= ahora && *hasta >= ahora;
    } else {
        // Two blank dates mean the discounts have no time limit. If only one is filled in, the
        // window stays closed.
        ventana = vb::Trim(vb::TextOf(Campo("FhDtoDesde"))).empty() && vb::Trim(vb::TextOf(Campo("FhDtoHasta"))).empty();
    }
    if (ventana) {
        for (const char* c : {"Dto4", "Dto5", "Dto6"}) precio = precio - t.ImportePorcentajeDto(precio, Doble(c));
    }
    // This switch drops Dto7 to Dto9 only; Dto4 to Dto6 depend on the window alone.
    if (!t.NoCalculaDescuentos) {
        for (const char* c : {"Dto7", "Dto8", "Dto9"}) precio = precio - t.ImportePorcentajeDto(precio, Doble(c));
    }
    for (const char* c : {"Rec1", "Rec2", "Rec3"}) {
        // A surcharge multiplies the running price: 100 with 5 becomes 105. A blank one converted
        // to 0 multiplies by 1.
        precio = vb::Currency::fromDouble(precio.toDouble() * (Doble(c) / 100 + 1));
    }
    if (o.MsFlexGrid) {
        int col = kColDtosArticulo;
        // The order must match the columns from 53 on. The percentages are written as stored, even
        // those that the window or NoCalculaDescuentos kept out of the price.
        for (const char* c : {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"}) {
            Celda(col++, vb::Variant(Doble(c)).toString());
        }
    }
}

// A new CalculoPrecio for each call keeps flags and recordsets from passing from one article to
// the next. ClasePR and Opciones carry results back besides the returned price.
vb::Currency clsTotales::ImporteLista(const std::string& idLista, int16_t& ClasePR, const std::string& CodArticulo,
                                      OpcionesImporteLista& Opciones) {
    CalculoPrecio calculo(*this, idLista, ClasePR, CodArticulo, Opciones);
    return calculo.Calcula();
}

// Prices with default options, so there is no grid, rate or surcharge, and the VAT-inclusive price
// is lost on return. ClasePR can still change.
vb::Currency clsTotales::ImporteLista(const std::string& idLista, int16_t& ClasePR, const std::string& CodArticulo) {
    OpcionesImporteLista opciones;
    return ImporteLista(idLista, ClasePR, CodArticulo, opciones);
}
