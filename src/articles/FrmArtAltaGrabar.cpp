// Saving the article window: a new article (AltaArticulos) and a stored one
// (ActualizarDatos).
#include <cmath>

#include "ado/Connection.h"
#include "ado/Transaction.h"
#include "articles/ElCodigo.h"
#include "articles/FrmArtAlta.h"
#include "database/DB_Dll.h"
#include "forms/Host.h"
#include "product_info/Rt_ImgThumbs.h"
#include "propagation/ModGruposEmp.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/ErrorDialog.h"
#include "startup/ServerServices.h"
#include "startup/Settings.h"
#include "startup/Statements.h"
#include "suite/App.h"
#include "suite/ClsUtilidades.h"
#include "suite/Suite.h"

namespace {

constexpr const char* kTablaArticulos = "V_MA_ARTICULOS";
constexpr const char* kMsgSinCodigo = "No se pudo obtener un codigo para la descripcion ";
constexpr const char* kMsgClaseInvalida = "Configuracion invalida: el valor de %s debe ser una clase de precio de 1 a 8";

// The marks in sql are filled from valores by position, so the two must be built in the same order
// and with the same count.
struct Sentencia {
    std::string sql;
    ValoresSQL valores;
};

// Width 25 is used for article keys, barcodes and supplier article codes, and width 4 for rubro,
// type, unit and list codes. A key has to go through the same width when it is written and when it
// is compared, or the WHERE clauses here would miss its row.
std::string A(const std::string& texto, long ancho) {
    return suite::gUtil().FormatoCodigo(std::string_view(vb::Trim(texto)), ancho);
}

vb::Variant Numero(const std::string& texto) { return vb::Variant(suite::gUtil().ConvierteAMoneda(vb::Variant(texto))); }
vb::Variant Texto(const std::string& texto) { return vb::Variant(texto); }

}  // namespace

// The result is glued to a column name, as in "precio" + "3" giving precio3, and a column name
// cannot be bound as a parameter. That is why only a single digit from 1 to 8 gets through. A
// blank setting counts as class 1; a value such as "9" or "12" shows the message and returns an
// empty string, which both callers take as the order to stop before writing.
std::string ClasePrecio(const char* clave) {
    std::string clase = vb::Trim(CfgDatos(clave));
    if (clase.empty()) return "1";
    if (clase.size() == 1 && clase[0] >= '1' && clase[0] <= '8') return clase;
    char texto[160];
    // snprintf cuts the message at 159 characters, so a long key shortens the text and cannot
    // overrun the buffer.
    std::snprintf(texto, sizeof texto, kMsgClaseInvalida, clave);
    forms::MsgBox(texto, forms::vbCritical | forms::vbOKOnly, FrmArtAlta::kTituloAviso);
    return {};
}

namespace {

// One statement on the main connection; false (after showing the first
// error's description) when the database refused it.
bool EjecutaSuelta(Sentencia s) {
    DB_Dll& db = gDB();
    // The collection is emptied first so that the count read below belongs to this statement and
    // not to an earlier one.
    db.gCnn.Errors().Clear();
    db.EjecutaConsultaSQLParam(s.sql, s.valores);
    if (db.gCnn.Errors().Count() == 0) return true;
    forms::MsgBox(db.gCnn.Errors()[0].Description(), forms::vbOKOnly, suite::App::Title());
    db.gCnn.Errors().Clear();
    return false;
}

// The article's key as the replication takes it.
std::string ClaveReplica(const std::string& id) { return ado::TextLiteral(A(id, 25)); }

// Notes, in the transaction that stores the article's row, that the row is
// owed to the points of sale and the group server; Replica settles it, or
// the next start-up or run serves it.
void AnotaReplica(const std::string& id) {
    // Table, action and key are the same ones Replica passes on, so the note and the later
    // replication speak of the same row.
    AnotaCambio(kTablaArticulos, kReplicaActualizar, ClaveReplica(id), "", "", "", "", "", "");
}

void Replica(const std::string& id) {
    std::string clave = ClaveReplica(id);
    ActualizaGEmpresas(kTablaArticulos, kReplicaActualizar, clave, "", "", "", "", "", "", "", 0);
}

// The new article's row with its note, as one transaction; false (after
// showing the first error's description) when the database refused the row.
bool InsertaArticulo(Sentencia s, const std::string& id) {
    DB_Dll& db = gDB();
    std::string error;
    {
        // The inner block ends the transaction before the message box opens, so no transaction
        // stays open while the operator reads. The description is copied to error beforehand,
        // because the collection is cleared inside the block.
        ado::Transaction tx(db.gCnn);
        db.gCnn.Errors().Clear();
        db.EjecutaConsultaSQLParam(s.sql, s.valores);
        if (db.gCnn.Errors().Count() == 0) {
            // The note goes in before the commit, so the row and its note are stored together or
            // not at all. An exception raised here is not caught in this function: it leaves the
            // block without a commit and reaches the step of the caller.
            AnotaReplica(id);
            tx.Commit();
            return true;
        }
        error = db.gCnn.Errors()[0].Description();
        db.gCnn.Errors().Clear();
    }
    forms::MsgBox(error, forms::vbOKOnly, suite::App::Title());
    return false;
}

// The statements as one transaction, with the note of the article `anota`
// when not blank: on the first refusal everything is rolled back, the batch
// is recorded in AUX_ERR and the provider's errors are shown ("Aviso al
// Operador!"). True when committed.
bool EjecutaLote(std::vector<Sentencia> lote, const std::string& anota = "") {
    // ActualizarDatos arrives with an empty batch when the article is neither stored nor new. That
    // counts as success, and neither a transaction nor a note is made.
    if (lote.empty()) return true;
    DB_Dll& db = gDB();
    std::string texto;
    // The text is gathered before anything runs, so the error record holds the whole batch,
    // including statements after the refused one. It has the statements with their question marks,
    // not the bound values.
    for (const auto& s : lote) texto += "\r" + s.sql;
    // This text doubles as the failure flag: the note and the commit are both reached only while
    // it is empty.
    std::string errores;
    long nativo = 0;
    {
        ado::Transaction tx(db.gCnn);
        for (auto& s : lote) {
            db.gCnn.Errors().Clear();
            db.EjecutaConsultaSQLParam(s.sql, s.valores);
            if (db.gCnn.Errors().Count() > 0) {
                nativo = db.gCnn.Errors()[0].NativeError();
                errores = TextoErroresLote(db.gCnn.Errors());
                db.gCnn.Errors().Clear();
                break;
            }
        }
        if (errores.empty() && !anota.empty()) {
            try {
                AnotaReplica(anota);
            } catch (const vb::RuntimeError& e) {
                // A note that fails is treated like a refused statement, so the article cannot be
                // committed without it. The run-time error number takes the place of the native
                // one in the record.
                nativo = e.Number();
                errores = e.Description();
            }
        }
        if (errores.empty()) {
            tx.Commit();
            return true;
        }
    }
    // This runs after the transaction's block has ended, so the error record is not part of what
    // was rolled back.
    GrabaErrorSQL("BEGIN TRANSACTION \r\r" + texto, suite::App::EXEName(), nativo, errores);
    forms::MsgBox(errores, forms::vbCritical, "Aviso al Operador!");
    return false;
}

// Insert of a missing code row (with descripcionNueva when the description
// is blank), and its description when a non-blank, different one was
// entered. Blank codes write nothing.
void TablaDeCodigo(const std::string& tabla, const std::string& columna, const std::string& codigo,
                   const std::string& descripcion, const std::string& descripcionNueva = "") {
    if (vb::Trim(codigo).empty()) return;
    // Table and column names are joined into the text because they cannot be bound; they come from
    // the constant arrays below. The code is bound twice, first for the check and then for the new
    // row. A refusal is shown by EjecutaSuelta and the save carries on.
    EjecutaSuelta({"IF NOT EXISTS (SELECT 1 FROM " + tabla + " WHERE " + columna + " = ?)\r\n INSERT INTO " + tabla +
                       " (" + columna + ", descripcion) VALUES (?, ?)",
                   {Texto(codigo), Texto(codigo), Texto(descripcion.empty() ? descripcionNueva : descripcion)}});
    if (vb::Trim(descripcion).empty()) return;
    // The NULL test is needed because in SQL a comparison with NULL is not true, so a row without
    // a description would never match the inequality alone. For a code just inserted as "Kilo"
    // with the description "Kilo" this changes nothing, since the stored text is already equal.
    EjecutaSuelta({"UPDATE " + tabla + " SET descripcion = ? WHERE " + columna + " = ? AND (descripcion IS NULL OR descripcion <> ?)",
                   {Texto(descripcion), Texto(codigo), Texto(descripcion)}});
}

struct Codigos {
    std::string codigo[3];
    std::string descripcion[3];
};

// The three arrays run in parallel, and so do the codigos and descripciones arrays of the save
// methods: index 0 is the rubro, 1 the type and 2 the unit. Code below relies on these positions,
// such as the "UD" default for index 2, so reordering one array means reordering them all.
constexpr const char* kTablasCodigo[3] = {"v_ta_rubros", "V_TA_TipoArticulo", "v_ta_unidad"};
constexpr const char* kColumnasCodigo[3] = {"idrubro", "idTipo", "idunidad"};
constexpr const char* kCamposCodigo[3] = {"IdRubro", "IdTipo", "IdUnidad"};

// The weighable barcode: the id as a number with at least `digitos` digits.
std::string BarraPesable(const std::string& id, int digitos) {
    const std::string numero = vb::Trim(id);
    // A blank id, one with a character other than a digit, or a width of zero or less comes back
    // trimmed but otherwise unchanged.
    if (numero.empty() || numero.find_first_not_of("0123456789") != std::string::npos || digitos <= 0) return numero;
    std::string texto = numero;
    const size_t primero = texto.find_first_not_of('0');
    texto = primero == std::string::npos ? "0" : texto.substr(primero);
    // With 5 digits, "000123" is first stripped to "123" and then padded to "00123", while
    // "1234567" is longer than the width and stays whole. An id made only of zeros is reduced to
    // "0" and becomes "00000".
    if (texto.size() < static_cast<size_t>(digitos)) texto.insert(0, static_cast<size_t>(digitos) - texto.size(), '0');
    return texto;
}

}  // namespace

// Codes of the rubro, brand and unit from their descriptions: only for a
// blank code with a non-blank description. False (after telling the
// operator) when a description got no code.
bool FrmArtAlta::ResuelveCodigos(std::string (&codigos)[3], std::string (&descripciones)[3], int pasadas) {
    // Codes found in one pass are skipped in the next, so a further pass only tries again those
    // still blank. A new article asks for one pass and an update for two.
    for (int pasada = 0; pasada < pasadas; ++pasada) {
        for (int i = 0; i < 3; ++i) {
            if (!vb::Trim(codigos[i]).empty() || vb::Trim(descripciones[i]).empty()) continue;
            std::string tabla = kTablasCodigo[i];
            codigos[i] = articulos::ElCodigo(tabla, descripciones[i]);
        }
    }
    // The check waits until the passes are over and reports the first description left without a
    // code. A code and description that are both blank are accepted, which is how the unit can
    // reach its default in the callers.
    for (int i = 0; i < 3; ++i) {
        if (vb::Trim(codigos[i]).empty() && !vb::Trim(descripciones[i]).empty()) {
            forms::MsgBox(kMsgSinCodigo + descripciones[i], forms::vbCritical | forms::vbOKOnly, kTituloAviso);
            return false;
        }
    }
    return true;
}

// Both callers bring the codes to width 4 before this call, so that the code tables receive the
// same text as the article row.
bool FrmArtAlta::EscribeTablasCodigo(const std::string (&codigos)[3], const std::string (&descripciones)[3]) {
    // A unit created without a description is called "UNIDAD"; a stored one keeps its own.
    for (int i = 0; i < 3; ++i)
        TablaDeCodigo(kTablasCodigo[i], kColumnasCodigo[i], codigos[i], descripciones[i], i == 2 ? "UNIDAD" : "");
    return true;
}

// Stores the picture in imglogo with its thumbnails, or removes the stored
// one when the picture path is blank.
void FrmArtAlta::GuardaFoto(const std::string& id) {
    // Without a picture on the form nothing is touched, neither the stored file nor the row.
    // Removal needs a picture still showing together with a blank path.
    if (imglogo.Picture().IsEmpty()) return;
    // The field holds the path as stored (the suite's form) or a file of this system.
    const std::string ruta = Rt_ImgThumbs::RutaLocal(vb::Trim(Campo("RutaImagen").Text()));
    std::string guardada;
    if (!ruta.empty()) {
        // The row is pointed at the new file only after GuardaImagen reports success, and the path
        // written is the one it handed back in guardada, not the one typed in the field.
        if (GuardaImagen(ruta, vb::Trim(id), guardada)) {
            EjecutaSuelta({"UPDATE V_MA_ARTICULOS SET Imagen = NULL, desdetrigger = 1, RutaImagen = ? WHERE IdArticulo = ?",
                           {Texto(Rt_ImgThumbs::RutaGuardada(guardada)), Texto(A(id, 25))}});
        }
    } else {
        BorraImagen(vb::Trim(id));
    }
}

void FrmArtAlta::AltaArticulos() {
    suite::ClsUtilidades& util = suite::gUtil();
    mError = true;  // cleared only once the article row is written
    // The dash stands for "no list class". It is not empty, so it passes the check below, and it
    // can never equal a class digit.
    const std::string claseLista = mRetail ? ClasePrecio("ClasePrecioListaProv") : std::string("-");
    const std::string clase = ClasePrecio("ClasePrecioVenta");
    if (claseLista.empty() || clase.empty()) return;

    vb::ErrorSteps pasos("AltaArticulos", ManejoErroresAsk());
    std::string barra, descripcion;
    pasos.run([&] {
        barra = vb::Trim(Campo("codigo").Text());
        descripcion = vb::Trim(Campo("Descripcion").Text());
    });
    if (pasos.left()) return;

    // A stored article is written back by ActualizarDatos.
    bool guardado = false;
    pasos.run([&] {
        // The barcode decides first, and the description is looked up only when the barcode is
        // blank. An unknown barcode therefore goes on to the insert even if another article has
        // the same description.
        if (!barra.empty()) {
            if (gDB().ExisteEnTablaParam(kTablaArticulos, vb::Variant(barra), "codigobarra")) {
                mNuevo = vb::Variant(false);
                mExiste = true;
                // ActualizarDatos reads the key from this field and updates by it, so the id of
                // the row found has to be in place before that call.
                Campo("idarticulo").SetText(vb::Trim(vb::TextOf(
                    gDB().DatosTablaParam(kTablaArticulos, vb::Variant(barra), "IdArticulo", "codigobarra"))));
                guardado = true;
            }
        } else if (!descripcion.empty()) {
            if (gDB().ExisteEnTablaParam(kTablaArticulos, vb::Variant(descripcion), "DESCRIPCION")) {
                mNuevo = vb::Variant(false);
                mExiste = true;
                Campo("IDARTICULO").SetText(vb::TextOf(
                    gDB().DatosTablaParam(kTablaArticulos, vb::Variant(descripcion), "IdArticulo", "DESCRIPCION")));
                guardado = true;
            } else {
                mNuevo = vb::Variant(true);
                mExiste = false;
            }
        }
    });
    if (pasos.left()) return;
    if (guardado) {
        // ActualizarDatos resets mError at its start and sets it on its own failures, so its
        // outcome replaces the value set above.
        ActualizarDatos();
        return;
    }

    // A new article.
    CodArtNuevo.clear();
    std::string codigo;
    pasos.run([&] {
        // These callbacks put the code and the progress text on the form while the code is being
        // obtained. They hold references to this window and serve only for the duration of this
        // step.
        articulos::AvisosCodigoNuevo avisos{[&](const std::string& c) { Campo("IdArticulo").SetText(c); },
                                            [&](const std::string& t) { LblProceso.SetCaption(t); }};
        codigo = articulos::CodigoArticuloNuevo(avisos);
    });
    if (pasos.left() || codigo.empty()) return;

    std::string codigos[3], descripciones[3];
    pasos.run([&] {
        for (int i = 0; i < 3; ++i) {
            codigos[i] = vb::Trim(Campo(kCamposCodigo[i]).Text());
            descripciones[i] = DescripcionDe(kCamposCodigo[i]).Text();
        }
    });
    if (pasos.left() || !ResuelveCodigos(codigos, descripciones, 1)) return;
    // The default comes after ResuelveCodigos on purpose: a unit described but not coded must get
    // its own code or stop the save, and not turn silently into "UD".
    if (vb::Trim(codigos[2]).empty()) codigos[2] = "UD";
    for (auto& c : codigos) c = A(c, 4);
    // The code rows are written ahead of the article and outside its transaction, so a refused
    // article insert does not take them back.
    EscribeTablasCodigo(codigos, descripciones);

    // The article row.
    bool insertado = false;
    pasos.run([&] {
        const vb::DateTime ahora = FechaServidor();
        std::vector<std::pair<std::string, vb::Variant>> columnas = {
            {"IdArticulo", Texto(codigo)},
            {"DesdeTrigger", vb::Variant(int32_t{0})},
            {"CodigoBarra", Texto(A(barra, 25))},
            {"Descripcion", Texto(descripcion)},
            {"IdUnidad", Texto(codigos[2])},
            {"UsaSerie", vb::Variant(int32_t{0})},
            {"UsaLote", vb::Variant(int32_t{0})},
            {"Exento", vb::Variant(int32_t{ChkFields(0).Value() != 0 ? 1 : 0})},
            {"Suspendido", vb::Variant(int32_t{0})},
            {"Pesable", vb::Variant(int32_t{ChkFields(1).Value() != 0 ? 1 : 0})},
            {"idTipo", Texto(codigos[1])},
            {"idRubro", Texto(codigos[0])},
            {"fhultimocosto", vb::Variant(ahora)},
            {"fhalta", vb::Variant(FechaServidor())},
            {"Costo", Numero(Campo("costo").Text())},
            {"precio" + clase, Numero(Campo("precio").Text())},
        };
        // With both classes equal the column takes the sale price only.
        if (mRetail && claseLista != clase) columnas.push_back({"precio" + claseLista, Numero(vb::Trim(Campo("COSTO").Text()))});
        columnas.push_back({"CuentaProveedor", Texto(vb::Trim(Campo("CuentaProveedor").Text()))});
        columnas.push_back({"CodigoArtProveedor", Texto(A(Campo("CodigoArtProveedor").Text(), 25))});
        columnas.push_back({"RutaImagen", Texto(Rt_ImgThumbs::RutaGuardada(vb::Trim(Campo("RutaImagen").Text())))});
        columnas.push_back({"TasaIVA", Numero(vb::Trim(Campo("TasaIVA").Text()))});
        std::string nombres, marcas;
        ValoresSQL valores;
        // Names, marks and values grow from the same pair, which keeps them aligned. After two
        // columns the texts are "IdArticulo, DesdeTrigger" and "?, ?". A new column only has to be
        // added to the list.
        for (const auto& [nombre, valor] : columnas) {
            nombres += (nombres.empty() ? "" : ", ") + nombre;
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(valor);
        }
        insertado = InsertaArticulo({"INSERT INTO V_MA_ARTICULOS (" + nombres + ") VALUES (" + marcas + ")", valores},
                                    codigo);
    });
    if (pasos.left() || !insertado) return;
    // The article row is committed from here on. The picture, the barcode and the price list are
    // separate later writes, and a refusal in one of them does not undo the article.
    CodArtNuevo = codigo;
    mError = false;

    pasos.run([&] { GuardaFoto(codigo); });
    pasos.run([&] {
        // This return leaves only the step, not the method. A weighable article saved without a
        // barcode gets one from its new code: with 5 digits, "57" becomes "00057". The row was
        // inserted with the blank barcode, hence the update as well as the change of the field.
        if (CasillaDe("PESABLE").Value() != forms::vbChecked || !vb::Trim(Campo("Codigo").Text()).empty()) return;
        Campo("Codigo").SetText(BarraPesable(codigo, mDigitosCodigo));
        EjecutaSuelta({"UPDATE V_MA_ARTICULOS SET desdetrigger = 1, codigobarra = ? WHERE IdArticulo = ?",
                       {Texto(Campo("Codigo").Text()), Texto(codigo)}});
    });
    // Replicated once, after the last write to its row.
    pasos.run([&] { Replica(codigo); });
    if (pasos.left()) return;

    // The row of the configured sale list.
    if (EsProgramaDeCompras()) {
        pIdLista.clear();
        return;
    }
    pasos.run([&] {
        pIdLista = CfgDatos("Velk_ListaPR");
        // A missing setting reads as a blank: no list, no list row.
        if (vb::Trim(pIdLista).empty()) return;
        const std::string lista = A(pIdLista, 4);
        const std::string nombre = vb::TextOf(util.ValorCampo(
            gDB().DatosTablaParam("V_MA_PRECIOSCAB", vb::Variant(lista), "Nombre", "IdLista")));
        const std::string costo = vb::Trim(Campo("Costo").Text());
        // The plain Precio column receives the cost, while the sale price goes to the column of
        // the configured class. The eight bound values follow the marks in order: list,
        // description, article, list name, cost, Utl_P1, cost again and sale price.
        if (!EjecutaSuelta({"INSERT INTO V_MA_PRECIOS (IDLISTA, DESDETRIGGER, descripcionarticulo, IdArticulo, ConIVA, "
                            "TipoLista, Nombre, Costo, Utilidad, Precio, PRECIO" + clase +
                                ") VALUES (?, 0, ?, ?, 1, 'V', ?, ?, ?, ?, ?)",
                            {Texto(lista), Texto(descripcion), Texto(codigo), Texto(nombre), Numero(costo),
                             Numero(vb::Trim(Campo("Utl_P1").Text())), Numero(costo),
                             Numero(vb::Trim(Campo("Precio").Text()))}})) {
            return;
        }
        EjecutaSuelta({"UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO" + clase +
                           " = ? WHERE IDARTICULO = ? AND IDLISTA = ? AND tipolista = 'V'",
                       {Numero(Campo("Precio").Text()), Texto(codigo), Texto(lista)}});
    });
}

// Gathers the article row, the sale list row and the shared unit equivalences in one batch, so
// that they are stored together or not at all. The picture, the list row of a new article, the
// automatic barcode and the replication come after the commit.
void FrmArtAlta::ActualizarDatos() {
    mError = false;
    const std::string claseLista = mRetail ? ClasePrecio("ClasePrecioListaProv") : std::string("-");
    mClaseVenta = ClasePrecio("ClasePrecioVenta");
    if (claseLista.empty() || mClaseVenta.empty()) {
        mError = true;
        return;
    }
    const std::string& clase = mClaseVenta;
    const std::string tipoLista = EsProgramaDeCompras() ? "C" : "V";
    // A stored article replaces this value further down with the configured list. A new article
    // keeps it, so its list row depends on what pIdLista held on entry.
    mListaPrecios = pIdLista;

    // Run-time errors: the save-error message decides; any other answer than
    // retry or ignore gives the focus back to the field being written.
    std::string campoActual = "IdArticulo";
    vb::ErrorSteps pasos("Actualizar Datos", [&](const vb::RuntimeError& e, const std::string&) {
        // The flag is set before the operator answers, and nothing later in this method clears it,
        // so an error that was retried or ignored still leaves mError true.
        mError = true;
        int respuesta = MensajeErrorGrabacion(e, vb::Variant(campoActual));
        return respuesta;
    });
    const auto sale = [&] {
        // An abort leaves the focus where it is. Giving the focus can itself raise an error, which
        // is swallowed because the method is already on its way out.
        if (pasos.lastAnswer() != vb::kAnswerAbort) {
            try {
                Campo(campoActual).SetFocus();
            } catch (const vb::RuntimeError&) {
            }
        }
    };

    std::string id;
    std::string codigos[3], descripciones[3];
    pasos.run([&] {
        id = vb::Trim(Campo("IdArticulo").Text());
        for (int i = 0; i < 3; ++i) {
            codigos[i] = vb::Trim(Campo(kCamposCodigo[i]).Text());
            descripciones[i] = DescripcionDe(kCamposCodigo[i]).Text();
        }
    });
    if (pasos.left()) return sale();
    if (!ResuelveCodigos(codigos, descripciones, 2)) {
        mError = true;
        return;
    }
    if (vb::Trim(codigos[2]).empty()) codigos[2] = "UD";
    for (int i = 0; i < 3; ++i) {
        codigos[i] = A(codigos[i], 4);
        // The row built below reads these fields and not the array, so resolved codes and the "UD"
        // default have to be put back on the form to reach the database.
        Campo(kCamposCodigo[i]).SetText(codigos[i]);
    }
    EscribeTablasCodigo(codigos, descripciones);

    pasos.run([&] {
        // This comes before the row is built, so the generated barcode travels in the batch as
        // CodigoBarra and needs no update of its own.
        if (CasillaDe("PESABLE").Value() == forms::vbChecked && vb::Trim(Campo("Codigo").Text()).empty())
            Campo("Codigo").SetText(BarraPesable(id, mDigitosCodigo));
    });

    // The article row (an update of the stored one, or an insert).
    std::vector<Sentencia> lote;
    bool conArticulo = false;
    pasos.run([&] {
        std::vector<std::pair<std::string, vb::Variant>> columnas;
        const auto agrega = [&](const std::string& campo, const std::string& columna, vb::Variant valor) {
            // The error handler and sale both read campoActual, which links a failure to a field
            // of the form.
            campoActual = campo;
            columnas.emplace_back(columna, std::move(valor));
        };
        const auto texto = [&](const char* campo) { return vb::Trim(Campo(campo).Text()); };
        agrega("IdArticulo", "IdArticulo", Texto(A(id, 25)));
        agrega("Descripcion", "Descripcion", Texto(texto("Descripcion")));
        agrega("Precio", "Precio" + clase, Numero(texto("Precio")));
        agrega("IdUnidad", "IdUnidad", Texto(A(texto("IdUnidad"), 4)));
        agrega("IdRubro", "IdRubro", Texto(A(texto("IdRubro"), 4)));
        agrega("IdTipo", "IdTipo", Texto(A(texto("IdTipo"), 4)));
        agrega("IdFamilia", "IdFamilia", Texto(texto("IdFamilia")));
        // With sale class 1 and list class 2, Precio1 takes the sale price and Precio2 the cost.
        // When both classes are equal the pair is left out, because naming a column twice in one
        // statement would be refused.
        if (mRetail && claseLista != clase) agrega("Costo", "Precio" + claseLista, Numero(texto("Costo")));
        agrega("Costo", "Costo", Numero(texto("Costo")));
        agrega("Codigo", "CodigoBarra", Texto(A(texto("Codigo"), 25)));
        agrega("TasaIVA", "TasaIVA", Numero(texto("TasaIVA")));
        agrega("CodigoArtProveedor", "CodigoArtProveedor", Texto(A(texto("CodigoArtProveedor"), 25)));
        agrega("CuentaProveedor", "CuentaProveedor", Texto(texto("CuentaProveedor")));
        agrega("RutaImagen", "RutaImagen", Texto(Rt_ImgThumbs::RutaGuardada(texto("RutaImagen"))));
        for (forms::CheckBox& caja : ChkFields) {
            // The column name comes from the check box itself, so one without a data field has
            // nowhere to be stored.
            if (vb::Trim(caja.DataField()).empty()) continue;
            columnas.emplace_back(caja.DataField(), Texto(caja.Value() != 0 ? "1" : "0"));
        }
        campoActual = "Precio";
        columnas.emplace_back("DESDETRIGGER", Texto("0"));
        if (!mExiste && !mNuevo.toBool()) return;
        Sentencia s;
        // A stored article is updated even if mNuevo is also true. The key is added to the values
        // last, since its mark in the WHERE clause follows those of the assignments.
        if (mExiste) {
            std::string asignaciones;
            for (const auto& [columna, valor] : columnas) {
                asignaciones += (asignaciones.empty() ? "" : ", ") + columna + " = ?";
                s.valores.push_back(valor);
            }
            s.sql = "UPDATE v_ma_articulos SET " + asignaciones + " WHERE IdArticulo = ?";
            s.valores.push_back(Texto(A(id, 25)));
        } else {
            std::string nombres, marcas;
            for (const auto& [columna, valor] : columnas) {
                nombres += (nombres.empty() ? "" : ", ") + columna;
                marcas += marcas.empty() ? "?" : ", ?";
                s.valores.push_back(valor);
            }
            s.sql = "INSERT INTO v_ma_articulos (" + nombres + ") VALUES (" + marcas + ")";
        }
        lote.push_back(std::move(s));
        // Tells EjecutaLote whether to leave a replication note, which is due only when the batch
        // contains the article row.
        conArticulo = true;
    });
    if (pasos.left()) return sale();

    // The row of the sale list.
    const auto filaLista = [&](const std::string& lista, bool conUtilidad) {
        // Holds the columns that the insert and the update of a list row have in common. The list
        // and article keys are left out: insertaLista adds them as columns, and the update puts
        // them in its WHERE clause.
        std::vector<std::pair<std::string, vb::Variant>> c;
        const auto texto = [&](const char* campo) { return vb::Trim(Campo(campo).Text()); };
        c.emplace_back("PRECIO" + clase, Numero(Campo("Precio").Text()));
        c.emplace_back("IDMONEDA", Texto("   1"));
        c.emplace_back("Costo", Numero(texto("Costo")));
        if (mRetail && claseLista != clase) c.emplace_back("Precio" + claseLista, Numero(texto("Costo")));
        c.emplace_back("DESDETRIGGER", vb::Variant(int32_t{0}));
        c.emplace_back("TIPOLISTA", Texto(tipoLista));
        if (conUtilidad) c.emplace_back("UTILIDAD", Numero(texto("Utl_P1")));
        c.emplace_back("DESCRIPCIONARTICULO", Texto(Campo("Descripcion").Text()));
        c.emplace_back("RUBRO", Texto(A(texto("IdRubro"), 4)));
        c.emplace_back("Idunidad", Texto(A(texto("IdUnidad"), 4)));
        (void)lista;
        return c;
    };
    const auto insertaLista = [&](const std::string& lista, bool conUtilidad) {
        const std::string nombre = vb::TextOf(suite::gUtil().ValorCampo(
            gDB().DatosTablaParam("V_MA_PRECIOSCAB", vb::Variant(lista), "Nombre", "IdLista")));
        auto c = filaLista(lista, conUtilidad);
        c.emplace_back("IDLISTA", Texto(lista));
        c.emplace_back("NOMBRE", Texto(nombre));
        c.emplace_back("IDARTICULO", Texto(A(id, 25)));
        Sentencia s;
        std::string nombres, marcas;
        for (const auto& [columna, valor] : c) {
            nombres += (nombres.empty() ? "" : ", ") + columna;
            marcas += marcas.empty() ? "?" : ", ?";
            s.valores.push_back(valor);
        }
        s.sql = "INSERT INTO V_MA_PRECIOS (" + nombres + ") VALUES (" + marcas + ")";
        return s;
    };
    if (mExiste) {
        pasos.run([&] {
            if (EsProgramaDeCompras()) {
                pIdLista.clear();
            } else {
                pIdLista = CfgDatos("Velk_ListaPR");
            }
            mListaPrecios = pIdLista;
            // With no list configured, as in the purchases program where it was just cleared, the
            // batch simply carries no list row.
            if (vb::Trim(mListaPrecios).empty()) return;
            const std::string lista = A(mListaPrecios, 4);
            std::string sql = "SELECT IdArticulo FROM V_MA_PRECIOS WHERE IDLISTA = ? AND IDARTICULO = ?";
            ado::Recordset rs;
            gDB().AbrirRecordsetParam(sql, {Texto(lista), Texto(A(id, 25))}, rs);
            // A state of 0 means the recordset is closed, so it is tested before asking for the
            // end of the rows.
            const bool existe = rs.State() != 0 && !rs.Eof();
            if (existe) {
                Sentencia s;
                std::string asignaciones;
                for (const auto& [columna, valor] : filaLista(lista, true)) {
                    asignaciones += (asignaciones.empty() ? "" : ", ") + columna + " = ?";
                    s.valores.push_back(valor);
                }
                s.sql = "UPDATE V_MA_PRECIOS SET " + asignaciones + " WHERE IdArticulo = ? AND IDLISTA = ?";
                s.valores.push_back(Texto(A(id, 25)));
                s.valores.push_back(Texto(lista));
                lote.push_back(std::move(s));
            } else {
                lote.push_back(insertaLista(lista, true));
            }
        });
        if (pasos.left()) return sale();
    }

    // Unit equivalences that other articles share, for a new article.
    if (mNuevo.toBool()) {
        pasos.run([&] {
            const std::string unidad = A(Campo("IdUnidad").Text(), 4);
            // DISTINCT folds the same equivalence held by several articles into one row. The unit
            // may stand on either side of the pair, so both columns are compared.
            std::string sql = "SELECT DISTINCT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV "
                              "WHERE IDARTICULO <> ? AND PARATODOS = 1 AND (IDUNIDAD = ? OR IDUNIDAD_EQUIV = ?)";
            ado::Recordset rs;
            gDB().AbrirRecordsetParam(sql, {Texto(A(id, 25)), Texto(unidad), Texto(unidad)}, rs);
            while (rs.State() != 0 && !rs.Eof()) {
                const vb::Variant u = rs("IDUNIDAD").Value();
                const vb::Variant ue = rs("IDUNIDAD_EQUIV").Value();
                // The delete precedes the insert so that an equivalence this article already has
                // for the same pair of units is replaced and not doubled. Both are only queued
                // here; they run later inside the batch.
                lote.push_back({"DELETE FROM S_TA_EQUIV WHERE IdArticulo = ? AND IdUnidad = ? AND IDUNIDAD_EQUIV = ?",
                                {Texto(A(id, 25)), u, ue}});
                lote.push_back({"INSERT INTO S_TA_EQUIV (IdArticulo, IdUnidad, IDUNIDAD_EQUIV, Coeficiente, PARATODOS) "
                                "VALUES (?, ?, ?, ?, '1')",
                                {Texto(A(id, 25)), u, ue, rs("COEFICIENTE").Value()}});
                rs.MoveNext();
            }
        });
        if (pasos.left()) return sale();
    }

    if (!EjecutaLote(std::move(lote), conArticulo ? id : std::string())) {
        mError = true;
        return;
    }

    pasos.run([&] { GuardaFoto(id); });

    if (mNuevo.toBool() && !vb::Trim(mListaPrecios).empty()) {
        // This is a second transaction, made once the article is committed. If it is refused, the
        // error is recorded and shown, but the article stays stored. The profit column is left out
        // here, unlike in the row of a stored article.
        pasos.run([&] { EjecutaLote({insertaLista(A(mListaPrecios, 4), false)}); });
    }

    // The automatic barcode, for an article that has none.
    pasos.run([&] {
        if (!vb::EqualsNoCase(vb::Trim(CfgDatos("CodigoBarraAutomatico")), "SI")) return;
        // The condition on codigobarra lets the id fill only a NULL or blank barcode, so one
        // entered by the operator or generated above for a weighable article is kept.
        EjecutaSuelta({"UPDATE V_MA_ARTICULOS SET codigobarra = ? WHERE IdArticulo = ? AND "
                       "(codigobarra IS NULL OR LTRIM(RTRIM(codigobarra)) = '')",
                       {Texto(A(id, 25)), Texto(A(id, 25))}});
    });
    // Replicated once, after the last write to its row.
    pasos.run([&] { Replica(id); });
    if (pasos.left()) sale();
}
