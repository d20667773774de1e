// The windows that read the database, for var_screenshot: each is drawn on a
// fresh copy of the demo installation (built once per process in a
// temporary folder) after the program's start-up as the demo administrator.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "articles/FrmArtAlta.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "demo/DemoData.h"
#include "lookup/FrmFiltrosCarga.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "pricing/FrmMvVentasTotales.h"
#include "qt/Screenshot.h"
#include "runtime/SystemTemp.h"
#include "startup/Formatting.h"
#include "startup/ServerServices.h"
#include "startup_sequence/Startup.h"
#include "suite/ClsVisorConsultas.h"
#include "vouchers/FrmConsComprobantes.h"

namespace fs = std::filesystem;

namespace {

// The demo data, the command line and the password of the demo
// administrator; once per process. The folder goes when the process ends.
fs::path& CarpetaDemo() {
    static fs::path carpeta;
    return carpeta;
}

void PreparaDemo() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    std::string plantilla = (fs::path(vb::SystemTemp().path) / "var-screens-XXXXXX").string();
    if (!::mkdtemp(plantilla.data())) return;
    const fs::path carpeta = plantilla;
    CarpetaDemo() = carpeta;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(CarpetaDemo(), ec);
    });
    demo_data::BuildDemoDataFolder(carpeta, VAR_SCREENSHOT_SCHEMA_DIR);
    std::ofstream(carpeta / kArchivoInstalacion, std::ios::binary)
        << "[Estadisticas]\r\nBase=" << demo_data::kDemoStatisticsDatabase << "\r\n";
    ::setenv("VAR_DATA_DIR", carpeta.c_str(), 1);
    ::setenv("VAR_DATASOURCES", (carpeta / demo_data::kDataSourceMapName).c_str(), 1);
    ::setenv("VAR_PASSWORD", demo_data::kDemoAdminPassword, 1);
    SetProcessCommandLine("@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=2|V;");
}

// The program's start-up, for the windows that are opened from the main one.
void Arranca() {
    static bool hecho = false;
    PreparaDemo();
    if (hecho) return;
    hecho = true;
    std::string cadena;
    IniciaAplicacion(false, "", cadena, 3);
}

std::unique_ptr<forms::Form> Principal(int pestana) {
    PreparaDemo();
    auto v = std::make_unique<frm_v_Vastrelo>();
    v->Load();
    v->SSTab1.SetTab(pestana == 1 ? 1 : 0);
    // The rounding tab as a run leaves it, its progress bar part-way.
    if (pestana == 1) DibujaProgreso(v->Picture1, vb::Variant(40), 255, " Leidos: 4 DE 10 Avance: ");
    // The confirmation text of a run over a filter.
    if (pestana == 2) {
        v->txtMensaje.SetText(
            "Esta por aplicar una variación del 10% a todos los artículos con la siguiente condición:\r\n"
            "Familias: 01 - ALMACEN\r\nMarcas: \r\nProveedores: \r\nRubros: 0101 - LACTEOS\r\nArtículos: \r\n¿Confirma?");
    }
    return v;
}

std::unique_ptr<forms::Form> Filtros() {
    Arranca();
    auto f = std::make_unique<FrmFiltrosCarga>();
    f->FiltroArticulos = true;
    f->Load();
    f->Campo("Familias").SetText("01,0101");
    f->Campo("Rubros").SetText("2");
    return f;
}

std::unique_ptr<forms::Form> Lista() {
    Arranca();
    auto v = std::make_unique<Lib_FrmCons3>();
    // The rubros with their Boolean column, as the rounding tab's lookup lists them.
    v->Sql = "SELECT IdRubro, Descripcion, Pesable FROM V_TA_RUBROS ORDER BY Descripcion";
    v->CheckBoxes = true;
    v->CampoDevuelto = "IdRubro";
    v->ValoresDefault = "2,3";
    v->Load();
    return v;
}

std::unique_ptr<forms::Form> Arbol() {
    Arranca();
    auto t = std::make_unique<Lib_FrmCons3Tree>();
    t->Sql = "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA ";
    t->CheckBoxes = true;
    t->Load();
    for (forms::Node& n : t->TreeV.Nodes()) n.SetExpanded(true);
    return t;
}

std::unique_ptr<forms::Form> Articulo() {
    Arranca();
    auto v = std::make_unique<FrmArtAlta>();
    v->Load();
    v->Campo("Codigo").SetText("7790001000017");
    v->Campo("Descripcion").SetText("LECHE ENTERA 1 L");
    v->Campo("Precio").SetText("157.30");
    v->Campo("Costo").SetText("100");
    return v;
}

std::unique_ptr<forms::Form> Totales() {
    Arranca();
    auto v = std::make_unique<FrmMvVentasTotales>();
    v->Load();
    // As the development launcher shows it for a document of 100.
    v->TxtFields(0).SetText(FmtMoneda(vb::Currency::fromText("100"), -1));
    return v;
}

std::unique_ptr<forms::Form> Comprobantes() {
    Arranca();
    auto v = std::make_unique<FrmConsComprobantes>();
    v->TC = "FC";
    v->Load();
    return v;
}

// The orders to suppliers, whose supplier cell holds the account and the name.
std::unique_ptr<forms::Form> OrdenesDeCompra() {
    Arranca();
    auto v = std::make_unique<FrmConsComprobantes>();
    v->TC = "OC";
    v->Load();
    return v;
}

std::unique_ptr<forms::Form> Grilla() {
    Arranca();
    auto v = std::make_unique<suite::FrmVisorConsultas>();
    suite::ClsVisorConsultas visor;
    visor.DecimalesImporte = DecimalesConfigurados();
    visor.Carga(*v,
                "SELECT IDARTICULO, DESCRIPCIONARTICULO, COSTO, PRECIO1 AS [MINORISTA] "
                "FROM V_MA_PRECIOS WHERE IDLISTA = '   1' ORDER BY IDARTICULO LIMIT 12",
                gDB().gConnString, "Consulta de Datos Actualizados");
    return v;
}

const bool registrados = [] {
    qthost::RegisterScreenshotForm("frm_v_Vastrelo", [] { return Principal(0); });
    qthost::RegisterScreenshotForm("frm_v_Vastrelo_Redondeo", [] { return Principal(1); });
    qthost::RegisterScreenshotForm("frm_v_Vastrelo_Filtro", [] { return Principal(2); });
    qthost::RegisterScreenshotForm("FrmFiltrosCarga", Filtros);
    qthost::RegisterScreenshotForm("Lib_FrmCons3", Lista);
    qthost::RegisterScreenshotForm("Lib_FrmCons3Tree", Arbol);
    qthost::RegisterScreenshotForm("FrmArtAlta", Articulo);
    qthost::RegisterScreenshotForm("FrmMvVentasTotales", Totales);
    qthost::RegisterScreenshotForm("FrmConsComprobantes", Comprobantes);
    qthost::RegisterScreenshotForm("FrmConsComprobantes_OC", OrdenesDeCompra);
    qthost::RegisterScreenshotForm("FrmVisorConsultas", Grilla);
    return true;
}();

}  // namespace
