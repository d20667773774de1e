#pragma once
// The price-variation window on a copy of the demo installation: the demo
// databases (built once per test program) copied into a temporary folder,
// the data-source map and installation settings written there, the program
// started as the demo administrator with a given "@ParametroAdicional", and
// the scripted host answering. The window records what it hands to the
// replication and the composed-article costing and calls through to them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ado/DataSources.h"
#include "database/DB_Dll.h"
#include "database/Session.h"
#include "forms/ScriptedHost.h"
#include "lookup/Lib_ClsCons3.h"
#include "price_variation/frm_v_Vastrelo.h"
#include "propagation/FrmConfirmar.h"
#include "runtime/Locale.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "startup/TimedMessageBox.h"
#include "startup_sequence/Startup.h"
#include "suite/App.h"
#include "suite/Suite.h"
#include "testing/DemoData.h"
#include "testing/SchemaLoader.h"
#include "testing/ScopedEnv.h"
#include "testing/SqliteFile.h"
#include "testing/TempDir.h"
#include "support/Convention.h"

namespace vastrelo_test {

namespace fs = std::filesystem;

inline void ReiniciaPrograma() {
    ResetDatabaseInstances();
    ResetGlobals();
    ResetConsulta();
    suite::ReleaseSuite();
    ResetConfiguracion();
    FrmConfirmar::LiberaInstancia();
    gConfidencialidad = false;
    gUsuarioLogeado.clear();
    SetProcessCommandLine("");
    suite::App::Reset();
    ado::DataSources::SetPath("");
}

// The demo databases, built once for the whole test program.
inline const fs::path& Plantilla() {
    static testing_support::TempDir carpeta{"var-vastrelo-demo"};
    static bool hecha = false;
    if (!hecha) {
        testing_support::BuildDemoDataFolder(carpeta.Path(), testing_support::TestSchemaDir());
        hecha = true;
    }
    return carpeta.Path();
}

// The window with its hand-overs recorded.
class Ventana : public frm_v_Vastrelo {
public:
    struct Replicacion {
        std::string tabla;
        int32_t operacion;
        std::string condicion;
    };
    std::vector<Replicacion> replicaciones;
    std::vector<std::string> insumos;
    std::vector<std::string> grillas;
    // Runs while the grid of updated rows would show (the run is still on).
    std::function<void()> durante;

protected:
    void Replica(const std::string& Tabla, int32_t Operacion, const std::string& Condicion) override {
        replicaciones.push_back({Tabla, Operacion, Condicion});
        frm_v_Vastrelo::Replica(Tabla, Operacion, Condicion);
    }
    void EntregaInsumo(const std::string& IdArticulo) override {
        insumos.push_back(IdArticulo);
        frm_v_Vastrelo::EntregaInsumo(IdArticulo);
    }
    void MuestraActualizados(const std::string& Sentencia, const std::string& Cadena,
                             const std::string& Titulo) override {
        grillas.push_back(Sentencia);
        if (durante) durante();
        frm_v_Vastrelo::MuestraActualizados(Sentencia, Cadena, Titulo);
    }
};

// The scripted host, with a hook that runs when a message box shows (before
// its scripted answer), so a test can change the world between a failure
// and the retry that follows it.
class Anfitrion : public forms::ScriptedHost {
public:
    std::function<void(const std::string& prompt)> alMostrar;
    // Receives the text of every timed notice shown.
    std::vector<std::string>* avisos = nullptr;
    void FormShown(forms::Form& form, bool modal) override {
        if (auto* caja = dynamic_cast<FrmMsgBox*>(&form); caja && avisos) avisos->push_back(caja->Mensaje);
        forms::ScriptedHost::FormShown(form, modal);
    }
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        if (alMostrar) alMostrar(prompt);
        return forms::ScriptedHost::MsgBox(prompt, buttons, title);
    }
};

// A demo article id as stored (right-aligned to 25).
inline std::string Id(int numero) {
    std::string s = std::to_string(numero);
    return std::string(25 - s.size(), ' ') + s;
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        ReiniciaPrograma();
        std::vector<testing_support::DataSource> fuentes;
        for (const auto& entrada : fs::directory_iterator(Plantilla())) {
            if (entrada.path().extension() != ".db") continue;
            fs::copy_file(entrada.path(), dir / entrada.path().filename());
            fuentes.push_back({testing_support::kDemoServer, entrada.path().stem().string(),
                               dir / entrada.path().filename()});
        }
        testing_support::WriteDataSourceMap(dir / testing_support::kDataSourceMapName, fuentes);
        std::ofstream(dir / kArchivoInstalacion, std::ios::binary)
            << "[Estadisticas]\r\nBase=" << testing_support::kDemoStatisticsDatabase << "\r\n";
        dataDir_.emplace("VAR_DATA_DIR", dir.Path().string());
        dataSources_.emplace("VAR_DATASOURCES", (dir / testing_support::kDataSourceMapName).string());
        host.FailOnUnexpectedMessage(true);
        host.SetNow(vb::DateTime::fromParts(2025, 12, 15, 9, 30, 0));
        host.avisos = &avisos;
    }
    void TearDown() override {
        ventana.reset();
        main_.reset();
        ReiniciaPrograma();
    }

    testing_support::SqliteFile& Main() {
        if (!main_) main_ = std::make_unique<testing_support::SqliteFile>(dir / "OSTRANA.db");
        return *main_;
    }
    std::string Scalar(const std::string& sql) { return Main().Scalar(sql); }
    // Lets go of the test's own connection to the main database.
    void CierraMain() { main_.reset(); }

    // A DATOS setting of the main database (replaced when present).
    void Ajuste(const std::string& clave, const std::string& valor) {
        Main().Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = '" + clave + "'");
        Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', '" + clave + "', '" +
                       valor + "')");
    }
    void SinAjuste(const std::string& clave) {
        Main().Execute("DELETE FROM TA_CONFIGURACION WHERE Clave = '" + clave + "'");
    }
    // Keeps only the articles (and their list and recipe rows) whose demo
    // number is in [desde, hasta], so a run stays short.
    void SoloArticulos(int desde, int hasta, const std::vector<int>& ademas = {}) {
        std::string fuera = "CAST(trim(IdArticulo) AS INTEGER) NOT BETWEEN " + std::to_string(desde) + " AND " +
                            std::to_string(hasta);
        for (int a : ademas) fuera += " AND IdArticulo <> '" + Id(a) + "'";
        Main().Execute("DELETE FROM V_MA_PRECIOS WHERE " + fuera);
        Main().Execute("DELETE FROM V_MA_ARTICULOS WHERE " + fuera);
    }
    // No point of sale or group server takes the replication.
    void SinDestinos() {
        Main().Execute("UPDATE V_TA_TPV SET Baja = 1");
        SinAjuste("GRP_Tablas");
    }

    // Starts the program with the window on this "@ParametroAdicional".
    Ventana& Abre(const std::string& parametro = "", const std::string& base = "OSTRANA") {
        std::string linea = "@Server=LOCAL;@DbName=" + base + ";@Usuario=ADMIN;";
        if (!parametro.empty()) linea += "@ParametroAdicional=" + parametro + ";";
        SetProcessCommandLine(linea);
        // Start-up takes the password out of the environment once read.
        ::setenv("VAR_PASSWORD", testing_support::kDemoAdminPassword, 1);
        main_.reset();
        ventana = std::make_unique<Ventana>();
        ventana->Load();
        return *ventana;
    }

    // The message-box prompts shown so far.
    std::vector<std::string> Mensajes() const { return host.Prompts(); }

    testing_support::TempDir dir{"var-vastrelo"};
    Anfitrion host;
    forms::HostScope scope_{host};
    std::unique_ptr<Ventana> ventana;
    std::vector<std::string> avisos;  // timed notices

private:
    vb::ScopedLocale locale_{test_support::TestConvention()};
    testing_support::ScopedEnv xdg_{"XDG_DATA_HOME", dir.Path().string()};
    testing_support::ScopedEnv password_{"VAR_PASSWORD", std::string(testing_support::kDemoAdminPassword)};
    testing_support::ScopedEnv temp_{"temp", std::string("x")};
    testing_support::ScopedEnv tmp_{"tmp", dir.Path().string()};
    std::optional<testing_support::ScopedEnv> dataDir_;
    std::optional<testing_support::ScopedEnv> dataSources_;
    std::unique_ptr<testing_support::SqliteFile> main_;
};

}  // namespace vastrelo_test
