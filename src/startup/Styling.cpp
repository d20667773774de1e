/*
 * Gives a window its icon, toolbar style, skin and fonts, and fills the panels of a status bar.
 * Almost every step runs in its own vb::PassOver, so a failure abandons that step and the
 * following ones work with whatever values were set before. The look comes from the workstation's
 * settings file, read under keys prefixed with user and database; the skin number is kept in
 * gEstiloSkin. The status bar part also reads and may add the till's row in the database, and sets
 * gCaja when it is empty.
 */
#include "startup/Styling.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/Form.h"
#include "forms/Host.h"
#include "forms/SkinFramework.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "startup/Globals.h"
#include "startup/WorkstationSettings.h"
#include "suite/Suite.h"
#include "trust/Trust.h"
#include "startup/Settings.h"

namespace {

std::string ArchivoConfiguracionEquipo() {
    return suite::gUtil().AgregaBarra(suite::App::Path()) + kArchivoIni;
}

struct Skin {
    const char* ruta;
    const char* ini;
};

// A number outside 1 to 4, negative ones included, gets the Office 2007 skin. Style 4 alone names
// an ini within its skin.
Skin SkinDeEstilo(int16_t estilo) {
    switch (estilo) {
    case 1: return {"Styles/Vista.cjstyles", ""};
    case 2: return {"Styles/WinXP.Luna.cjstyles", ""};
    case 3: return {"Styles/WinXP.Royale.cjstyles", ""};
    case 4: return {"Styles/iTunes", "Normalitunes.ini"};
    default: return {"Styles/Office2007.cjstyles", ""};
    }
}

bool TomaFuente(const std::string& tipo) {
    static const char* const tipos[] = {"CommandButton", "Label",   "TextBox", "CheckBox", "OptionButton",
                                        "ComboBox",      "ListBox", "SSTab",   "ListView", "MSFlexGrid"};
    for (const char* t : tipos)
        if (vb::EqualsNoCase(tipo, t)) return true;
    return false;
}

// Share of the bar's width of each panel, in index order.
constexpr double kProporciones[] = {0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};

}  // namespace

void AsignaIconoFormulario(forms::Form& Formulario) {
    // An icon another account could change is taken as missing. Its bytes
    // are read as judged, and the host draws them without opening the file.
    const auto icono = [](const std::string& ruta) {
        const std::optional<std::string> bytes = trust::ReadTrustedFile(ruta);
        // Raising abandons the caller's step before SetIcon, so the window keeps the icon it had.
        if (!bytes) vb::Raise(vb::err::FileNotFound);
        return forms::Picture{std::filesystem::absolute(ruta).string(), {bytes->begin(), bytes->end()}};
    };
    vb::PassOver([&] { Formulario.SetIcon(icono(suite::gUtil().AgregaBarra(suite::App::Path()) + kRecursoIcono)); });
    vb::PassOver([&] {
        // The second icon is a fallback: it is tried just when the window still has none, whether
        // or not the first attempt failed.
        if (!Formulario.Icon().IsEmpty()) return;
        Formulario.SetIcon(icono(kIconoAlternativo));
    });
    // The comparison ignores case. This return also skips the event processing at the end, not
    // just the toolbars.
    if (vb::EqualsNoCase(Formulario.Name(), "FRMMDI")) return;
    for (const char* barra : {"Kelvast1", "TBarRep1", "Util0011"}) {
        vb::PassOver([&] {
            if (forms::Control* c = Formulario.FindControl(barra)) c->SetProperty("StyleBar", vb::Variant(gFlatToolbars));
        });
    }
    vb::PassOver([&] {
        if (forms::UiHost* host = forms::CurrentHost()) host->DoEvents();
    });
}

void AplicaEstiloFormulario(forms::Form& Formulario, bool Aplanar) {
    // These defaults stand when a later reading step fails.
    std::string fuente = "Segoe UI";
    std::string tamanio = "9";
    std::string archivo;
    std::string seccion;
    vb::PassOver([&] {
        archivo = ArchivoConfiguracionEquipo();
        seccion = vb::UCase(suite::gEquipo().UsuarioEquipo()) + "_" + vb::UCase(gDB().gDBName);
    });
    vb::PassOver([&] { fuente = vb::Trim(suite::gIni().LeeIni(archivo, seccion + "Font", "Font", "Segoe UI")); });
    vb::PassOver([&] { tamanio = vb::Trim(suite::gIni().LeeIni(archivo, seccion + "FontSize", "FontSize", "9")); });
    vb::PassOver([&] {
        const double estilo = NumeroInicialConfiguracion(suite::gIni().LeeIni(archivo, seccion + "Styles", "Styles", "4"));
        // Written as a negated "less than" so that a NaN is refused too. The bound keeps the
        // rounded value within int16_t: 32767.4 gives 32767, while 32767.5 raises and gEstiloSkin
        // keeps its previous value.
        if (!(std::fabs(estilo) < 32767.5)) vb::Raise(vb::err::Overflow);
        gEstiloSkin = static_cast<int16_t>(std::nearbyint(estilo));
    });

    // Null when the window has no such control or it is of another type; each step below allows
    // for that.
    forms::SkinFramework* skin = dynamic_cast<forms::SkinFramework*>(Formulario.FindControl("SkinFramework1"));
    vb::PassOver([&] {
        if (!skin) vb::Raise(vb::err::ObjectVariableNotSet);
        const Skin s = SkinDeEstilo(gEstiloSkin);
        skin->LoadSkin(suite::gUtil().AgregaBarra(suite::App::Path()) + s.ruta, s.ini);
    });
    vb::PassOver([&] {
        // Adds bit 1 and keeps the options already set.
        if (skin) skin->SetApplyOptions(skin->ApplyOptions() | 1);
    });
    vb::PassOver([&] {
        // A step apart from the loading, so the window is still handed to the framework when
        // LoadSkin fails.
        if (skin) skin->ApplyWindow(Formulario);
    });

    // The skin is already applied at this point; only fonts and flattening are withheld from these
    // windows.
    if (vb::EqualsNoCase(Formulario.Name(), "FRMMdi") ||
        vb::EqualsNoCase(suite::App::EXEName(), kProgramaConfiguracion))
        return;

    const double puntos = NumeroInicialConfiguracion(tamanio);
    for (forms::Control* c : Formulario.Controls()) {
        const std::string& tipo = c->TypeName();
        vb::PassOver([&] {
            // Leaves the lambda, not the loop, so a control that keeps its font can still be
            // flattened below.
            if (!TomaFuente(tipo)) return;
            forms::Font f = c->Font();
            // A size of exactly 12 is still replaced.
            if (vb::EqualsNoCase(f.Name, "Marlett") || f.Size > 12) return;
            f.Name = fuente;
            f.Size = puntos;
            c->SetFont(f);
        });
        if (!Aplanar) continue;
        if (vb::EqualsNoCase(tipo, "TextBox")) {
            // Flat, keeping its single-line edge: a box without an edge
            // cannot be told from the window behind it.
            vb::PassOver([&] { c->SetProperty("Appearance", 0); });
        } else if (vb::EqualsNoCase(tipo, "ComboBox")) {
            vb::PassOver([&] { c->SetProperty("Appearance", 0); });
        } else if (vb::EqualsNoCase(tipo, "CommandButton")) {
            // Each property on its own: a button that refuses one still gets the other.
            vb::PassOver([&] { c->SetProperty("Style", 1); });
            vb::PassOver([&] { c->SetProperty("Appearance", 0); });
        }
    }
}

// The message is set on every call, the rest just while the "SERVER" panel is empty: its text
// serves as the mark that the bar was filled. If that panel cannot be read, the mark stays false
// and the filling runs again on each call.
void InicializaBarraEstado(forms::StatusBar& Barra, const std::string& Mensaje) {
    int16_t ancho = 0;
    vb::PassOver([&] {
        // Checked before the cast, which is undefined for a value out of range; ancho then stays
        // 0.
        if (Barra.Width() > 32767) vb::Raise(vb::err::Overflow);
        ancho = static_cast<int16_t>(Barra.Width());
    });
    auto panel = [&](const char* clave) -> forms::Panel& { return Barra.Panels().Item(clave); };
    vb::PassOver([&] { panel("MENSAJE").SetText(Mensaje); });

    bool lleno = false;
    vb::PassOver([&] { lleno = !panel("SERVER").Text().empty(); });
    if (lleno) return;

    // Panels count from 1 and the shares from 0. The shares add up to 1: a bar 10000 wide gives
    // panel 1 a width of 500 and panel 7 one of 3000.
    for (int i = 1; i <= 7; ++i)
        vb::PassOver([&] { Barra.Panels().Item(i).SetWidth(ancho * kProporciones[i - 1]); });
    vb::PassOver([&] { panel("SERVER").SetText("Srv: " + gDB().gServidor); });
    vb::PassOver([&] {
        panel("USUARIO").SetText("Uid: " + (gUsuarioLogeado.empty() ? gDB().gUsuario : gUsuarioLogeado));
    });
    vb::PassOver([&] {
        panel("BASEDEDATOS").SetText("Db: " + gDB().gDBName);
        panel("BASEDEDATOS").SetToolTipText("Db: " + gDB().gDBName);
    });

    // Must precede the lookups, which use gCaja as their key.
    vb::PassOver([&] {
        if (gCaja.empty()) gCaja = "1";
    });
    std::string descripcion;
    vb::PassOver([&] {
        descripcion = vb::TextOf(
            gDB().DatosTabla("@Admin_V_TA_Cajas", gCaja, "Descripcion", "IdCajas", 8, "", true, true));
    });
    // A lookup that failed also leaves descripcion blank, so the insert is attempted then too.
    vb::PassOver([&] {
        if (!vb::Trim(descripcion).empty()) return;
        // A till that already exists fails against the table's key; that is
        // no error here.
        std::string sql = "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(" +
                          gDB().SQLValue(suite::gUtil().FormatoCodigo(vb::Trim(gCaja), 4), "'") + "," +
                          gDB().SQLValue("CAJA " + gCaja, "'") + ")";
        gDB().EjecutaConsultaSQL(sql);
    });
    // Read again after the insert, so that a row just added shows its description: till 7 is
    // stored as "CAJA 7".
    vb::PassOver([&] {
        const std::string caja =
            vb::TextOf(gDB().DatosTabla("V_TA_Cajas", gCaja, "Descripcion", "IdCajas", 8, "", true, true));
        panel("CAJA").SetText(gCaja + " " + caja);
    });

    vb::PassOver([&] {
        const suite::AppVersion v = suite::App::Version();
        panel("VERSION").SetText("V." + std::to_string(v.Major) + "." + std::to_string(v.Minor) + "." +
                                 std::to_string(v.Revision));
    });
    // Runs last because it copies the finished panel texts.
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        vb::PassOver([&] { panel(clave).SetToolTipText(panel(clave).Text()); });
}
