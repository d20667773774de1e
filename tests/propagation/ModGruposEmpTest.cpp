#include "PropagationFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "propagation/ModGruposEmp.h"
#include "runtime/ErrorSteps.h"
#include "runtime/Strings.h"
#include "support/InChild.h"

namespace propagation_test {
namespace {

const char* const kDestinos[] = {"POS1", "POS2", "GRUPO"};

// What a connection waits for a lock when nothing sets its wait: what a
// locked target would cost the run if the setting did not reach it. Half of
// it still tells the two apart and leaves a loaded machine or a sanitizer
// build many times a setting of 1 s.
std::chrono::steady_clock::duration MitadEsperaPredeterminada() {
    return std::chrono::seconds(DB_Dll().gCnn.CommandTimeout()) / 2;
}

class ReplicationTest : public PropagationTest {
protected:
    // The variation's call after it stores an article.
    static void ReplicaArticulo(const std::string& codigo, int32_t operacion = kReplicaActualizar) {
        ActualizaGEmpresas("V_MA_ARTICULOS", operacion, "", "", "", "", "", "",
                           " where idarticulo = '" + Id(codigo) + "'", "", 0);
    }
    void CambiaPrecio(const std::string& codigo, const std::string& precio) {
        fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Precio1 = " + precio + " WHERE IdArticulo = '" + Id(codigo) + "'");
    }
    std::string Precio(const std::string& base, const std::string& codigo) {
        return fx.Articulo(base, codigo, "printf('%.4f', Precio1)");
    }
    bool Borrador(const std::string& base, const std::string& codigo) {
        return fx.Db(base).Scalar("SELECT count(*) FROM V_MA_PRECIOS_BORRADOR WHERE IdArticulo = '" + Id(codigo) +
                                  "'") == "1";
    }
    void AgregaBorrador(const std::string& codigo) {
        fx.Main().Execute("INSERT INTO V_MA_PRECIOS_BORRADOR (IdLista, TipoLista, IdArticulo, Nombre, Costo, Precio4) "
                          "VALUES ('   1', 'V', '" + Id(codigo) + "', 'LISTA', 10, 12.5)");
    }
    static void ReplicaBorrador(const std::string& codigo) {
        ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", kReplicaInsertar, "", "", "", "", "", "",
                           " IDARTICULO = '" + Id(codigo) + "' AND TIPOLISTA = 'V' and idlista ='   1'", "", 0);
    }
};

TEST_F(ReplicationTest, EachTableReachesTheTargetsWhoseGroupsTakeIt) {
    // Articles: every point of sale and the group server.
    CambiaPrecio("1001", "999.5");
    ReplicaArticulo("1001");
    for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1001"), "999.5000") << base;

    // Draft prices: POS2 keeps its price group away.
    AgregaBorrador("1002");
    ReplicaBorrador("1002");
    EXPECT_TRUE(Borrador("POS1", "1002"));
    EXPECT_FALSE(Borrador("POS2", "1002"));
    EXPECT_TRUE(Borrador("GRUPO", "1002"));

    // A Null group flag lets the table through.
    fx.Main().Execute("UPDATE V_TA_TPV SET OL_ExceptoPrecios = NULL WHERE Codigo = '   2'");
    ReplicaBorrador("1002");
    EXPECT_TRUE(Borrador("POS2", "1002"));

    // A table in no group and not listed for the group server reaches nobody.
    fx.Main().Execute("UPDATE V_MA_PRECIOS SET Precio1 = 4321 WHERE IdArticulo = '" + Id("1003") + "'");
    const std::string antes = fx.Db("POS1").Scalar("SELECT group_concat(Precio1) FROM V_MA_PRECIOS WHERE IdArticulo = '" +
                                                   Id("1003") + "'");
    ActualizaGEmpresas("VT_MA_PRECIOS_ARTICULOS", 2, "", "", "", "", "", "",
                       " where idarticulo = '" + Id("1003") + "'", "", 0);
    for (const char* base : kDestinos)
        EXPECT_EQ(fx.Db(base).Scalar("SELECT group_concat(Precio1) FROM V_MA_PRECIOS WHERE IdArticulo = '" +
                                     Id("1003") + "'"),
                  antes)
            << base;

    // The settings reach every point of sale whatever its flags, by key value.
    fx.Main().Execute("UPDATE V_TA_TPV SET OL_ExceptoArticulos = 1, OL_ExceptoPrecios = 1, OL_ExceptoCuentas = 1, "
                      "OL_ExceptoTablas = 1");
    fx.Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'NUEVACLAVE', 'X')");
    ActualizaGEmpresas("TA_CONFIGURACION", 1, "'NUEVACLAVE'", "", "", "", "", "", "", "", 0);
    EXPECT_EQ(fx.Db("POS1").Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'NUEVACLAVE'"), "X");
    EXPECT_EQ(fx.Db("POS2").Scalar("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'NUEVACLAVE'"), "X");
    EXPECT_EQ(fx.Db("GRUPO").Scalar("SELECT count(*) FROM TA_CONFIGURACION WHERE Clave = 'NUEVACLAVE'"), "0");
    EXPECT_TRUE(fx.AuxErr().empty());
}

TEST_F(ReplicationTest, AnUpdateWritesOnlyTheDifferingColumnsExactly) {
    fx.Db("POS1").Execute(
        "CREATE TABLE escrituras (que TEXT);"
        "CREATE TRIGGER t_fila AFTER UPDATE ON V_MA_ARTICULOS BEGIN INSERT INTO escrituras VALUES ('fila'); END;"
        "CREATE TRIGGER t_desc AFTER UPDATE OF Descripcion ON V_MA_ARTICULOS "
        "BEGIN INSERT INTO escrituras VALUES ('Descripcion'); END;");
    // Row updates, then updates that wrote Descripcion.
    auto escrituras = [&] {
        return fx.Db("POS1").Scalar("SELECT count(*) || '/' || (SELECT count(*) FROM escrituras WHERE que = "
                                    "'Descripcion') FROM escrituras WHERE que = 'fila'");
    };

    CambiaPrecio("1001", "100.25");
    ReplicaArticulo("1001");
    EXPECT_EQ(escrituras(), "1/0");
    // A repeat finds nothing that differs and sends nothing.
    ReplicaArticulo("1001");
    EXPECT_EQ(escrituras(), "1/0");

    // A case-only edit is an edit.
    const std::string descripcion = fx.Articulo("OSTRANA", "1001", "Descripcion");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Descripcion = lower(Descripcion) WHERE IdArticulo = '" + Id("1001") +
                      "'");
    ReplicaArticulo("1001");
    EXPECT_EQ(escrituras(), "2/1");
    EXPECT_EQ(fx.Db("POS1").Scalar("SELECT Descripcion = lower('" + descripcion + "') COLLATE BINARY FROM "
                                   "V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1001") + "'"),
              "1");

    // A Null stays Null, never '' or a zero date.
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET DescripAbrev = NULL, FhAlta = NULL WHERE IdArticulo = '" + Id("1001") +
                      "'");
    ReplicaArticulo("1001");
    EXPECT_EQ(fx.Articulo("POS1", "1001", "typeof(DescripAbrev) || typeof(FhAlta)"), "nullnull");
    ReplicaArticulo("1001");
    EXPECT_EQ(escrituras(), "3/1");
}

// A run works out each table's columns once, and again when the rows come
// with other columns: a column added in the middle of a run is copied to
// the target that has it from the next change on.
TEST_F(ReplicationTest, AColumnAddedDuringARunIsCopiedFromTheNextChangeOn) {
    CorridaReplicacion corrida;
    CambiaPrecio("1001", "41");
    ReplicaArticulo("1001");
    fx.Main().Execute("ALTER TABLE V_MA_ARTICULOS ADD COLUMN Extra VARCHAR(10)");
    fx.Db("POS1").Execute("ALTER TABLE V_MA_ARTICULOS ADD COLUMN Otra INT");
    fx.Db("POS1").Execute("ALTER TABLE V_MA_ARTICULOS ADD COLUMN Extra VARCHAR(10)");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Extra = 'nuevo', Precio1 = 42 WHERE IdArticulo = '" + Id("1002") + "'");
    ReplicaArticulo("1002");
    for (const char* base : kDestinos) {
        EXPECT_EQ(Precio(base, "1001"), "41.0000") << base;
        EXPECT_EQ(Precio(base, "1002"), "42.0000") << base;
    }
    EXPECT_EQ(fx.Articulo("POS1", "1002", "Extra || '|' || typeof(Otra)"), "nuevo|null");
    CambiaPrecio("1003", "43");
    ReplicaArticulo("1003");
    EXPECT_EQ(fx.Articulo("POS1", "1003", "typeof(Extra) || '|' || printf('%.4f', Precio1)"), "null|43.0000");
    EXPECT_TRUE(fx.AuxErr().empty());
}

TEST_F(ReplicationTest, AnInsertCopiesTheCommonColumnsByTypeWhateverTheLocale) {
    vb::ScopedLocale coma{vb::Locale::esAR()};
    fx.Main().Execute("ALTER TABLE V_MA_ARTICULOS ADD COLUMN SoloPrincipal VARCHAR(10) DEFAULT 'x'");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Descripcion = 'D''Angelo; drop', DescripAbrev = 'Null', "
                      "CodigoBarraDUN = NULL, Utilidad = 33.333333333333336, Precio1 = 1234.5678, "
                      "FhAlta = '2024-02-29 13:45:10', Observaciones = 'solo aqui', Suspendido = 1 "
                      "WHERE IdArticulo = '" + Id("1002") + "'");
    fx.Db("POS1").Execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1002") + "'");

    ReplicaArticulo("1002", kReplicaInsertar);

    const std::string columnas =
        "Descripcion || '|' || DescripAbrev || '|' || typeof(CodigoBarraDUN) || '|' || (Utilidad = 33.333333333333336 AND Utilidad <> 33.33333333333333) || "
        "'|' || printf('%.4f', Precio1) || '|' || FhAlta || '|' || ifnull(Observaciones, 'NULL') || '|' || Suspendido";
    EXPECT_EQ(fx.Articulo("POS1", "1002", columnas),
              "D'Angelo; drop|Null|null|1|1234.5678|2024-02-29 13:45:10|NULL|1");
    // The insert left no other difference: a following update has nothing to send.
    fx.Db("POS1").Execute("CREATE TABLE escrituras (que TEXT);"
                          "CREATE TRIGGER t_fila AFTER UPDATE ON V_MA_ARTICULOS BEGIN INSERT INTO escrituras "
                          "VALUES ('fila'); END;");
    ReplicaArticulo("1002");
    EXPECT_EQ(fx.Db("POS1").Scalar("SELECT count(*) FROM escrituras"), "0");
    EXPECT_TRUE(fx.AuxErr().empty());
}

TEST_F(ReplicationTest, ADeleteRemovesTheRowAtEveryTarget) {
    AgregaBorrador("1004");
    ReplicaBorrador("1004");
    ASSERT_TRUE(Borrador("POS1", "1004"));
    fx.Main().Execute("DELETE FROM V_MA_PRECIOS_BORRADOR WHERE IdArticulo = '" + Id("1004") + "'");
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", kReplicaBorrar, "", "", "", "", "", "",
                       "IdArticulo = '" + Id("1004") + "'", "", 0);
    EXPECT_FALSE(Borrador("POS1", "1004"));
    EXPECT_FALSE(Borrador("GRUPO", "1004"));
}

TEST_F(ReplicationTest, KeyValuesFollowTheTableCatalogue) {
    // The article window names the article by its key value alone.
    CambiaPrecio("1005", "55");
    ActualizaGEmpresas("@Admin_V_MA_ARTICULOS", kReplicaActualizar, "'" + Id("1005") + "'", "", "", "", "", "", "", "",
                       0);
    EXPECT_EQ(Precio("POS1", "1005"), "55.0000");
    std::string tabla = "@admin_V_MA_ARTICULOS";
    ActualizaGEmpresas(tabla, 0, "'" + Id("1005") + "'", "", "", "", "", "", "", "", 0);
    EXPECT_EQ(tabla, "V_MA_ARTICULOS");
}

TEST_F(ReplicationTest, ACallThatCouldTouchMoreThanOneRowIsRefusedBeforeAnyTarget) {
    fx.Main().Execute("UPDATE V_TA_TPV SET Conectado = 0");
    CambiaPrecio("1001", "1");
    ActualizaGEmpresas("V_MA_ARTICULOS", kReplicaBorrar, "", "", "", "", "", "", "", "", 0);
    ActualizaGEmpresas("V_MA_ARTICULOS", kReplicaActualizar, "", "", "", "", "", "", " where IdRubro = '   1'", "", 0);
    ActualizaGEmpresas("V_MA_ARTICULOS; DROP TABLE X", kReplicaActualizar, "", "", "", "", "", "",
                       " where idarticulo = '" + Id("1001") + "'", "", 0);
    // A key value for a table whose keys the catalogue does not know.
    ActualizaGEmpresas("V_MA_PRECIOS_BORRADOR", kReplicaBorrar, "'   1'", "", "", "", "", "", "", "", 0);
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 4u);
    EXPECT_NE(errores[0].descripcion.find("sin valores de clave ni condición"), std::string::npos);
    EXPECT_NE(errores[1].descripcion.find("más de una fila"), std::string::npos);
    EXPECT_NE(errores[1].descripcion.find("where IdRubro = '   1'"), std::string::npos);
    // No statement to replay anywhere.
    for (const auto& e : errores) {
        EXPECT_EQ(e.proceso, "VARIACIONES");
        EXPECT_EQ(e.sql, "");
    }
    EXPECT_NE(errores[2].descripcion.find("nombre de tabla no válido"), std::string::npos);
    EXPECT_NE(errores[3].descripcion.find("sin columna de clave"), std::string::npos);
    // No target was even tested.
    EXPECT_EQ(fx.Main().Scalar("SELECT sum(Conectado) FROM V_TA_TPV"), "0");
    EXPECT_NE(Precio("POS1", "1001"), "1.0000");
    EXPECT_EQ(fx.Db("POS1").Scalar("SELECT count(*) FROM V_MA_ARTICULOS"),
              fx.Main().Scalar("SELECT count(*) FROM V_MA_ARTICULOS"));
}

TEST_F(ReplicationTest, AnUnreachablePointOfSaleIsToldOnceLoggedForEveryChangeAndFlagged) {
    fx.Main().Execute("UPDATE V_TA_TPV SET PassWord = 'S3cr3t-pos2' WHERE Codigo = '   2'");
    fx.Main().Execute("UPDATE TA_CONFIGURACION SET Valor = 'S3cr3t-grp' WHERE Clave = 'GRP_Password'");
    fs::remove(fx.dir / "POS2.db");
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    {
        CorridaReplicacion corrida;
        for (const char* codigo : {"1001", "1002", "1003"}) {
            CambiaPrecio(codigo, "77");
            ReplicaArticulo(codigo);
        }
    }
    ASSERT_EQ(host.Prompts(), std::vector<std::string>{"No se pudo conectar al Punto de ventas PUNTO DE VENTA NORTE"});
    EXPECT_EQ(host.Messages()[0].title, "Aviso al operador");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 3u);
    for (size_t i = 0; i < errores.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(errores[i].proceso, "VARIACIONES/TPV2");
        EXPECT_EQ(errores[i].descripcion.rfind("No se pudo conectar al Punto de ventas PUNTO DE VENTA NORTE", 0), 0u);
        const std::string condicion = " where idarticulo = '" + Id(i == 0 ? "1001" : i == 1 ? "1002" : "1003") + "'";
        EXPECT_EQ(errores[i].sql.rfind("IF EXISTS (SELECT * FROM [V_MA_ARTICULOS] " + condicion + ") UPDATE", 0), 0u);
    }
    EXPECT_EQ(fx.Tpv("2", "Pend_Articulos || Pend_Precios || Conectado"), "100");
    for (const char* codigo : {"1001", "1002", "1003"}) {
        EXPECT_EQ(Precio("POS1", codigo), "77.0000");
        EXPECT_EQ(Precio("GRUPO", codigo), "77.0000");
    }
    // Passwords reach no log and no message.
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_ERR WHERE Proceso || Descripcion || Sql LIKE '%S3cr3t%'"), "0");
    for (const auto& m : host.Messages()) EXPECT_EQ(m.prompt.find("S3cr3t"), std::string::npos);
}

// The databases in a folder of the shop's group that does not hand its
// group down, where a run of another account of the shop is killed inside a
// transaction on a target (a point of sale, POS1, or the group server): its
// journal has that account's own group, and this account cannot read it.
class DiarioEnDestino : public ReplicationTest, public ::testing::WithParamInterface<const char*> {
protected:
    static constexpr gid_t kTienda = 4242;   // the shop's group, which both accounts share
    const test_support::Account otro{65534, 65534, {kTienda}}, nuevo{1, 1, {kTienda}};

    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: the journal is left by one account and met by another";
        for (const char* codigo : codigos) CambiaPrecio(codigo, "77");
        // The map stays where only root writes: one in the group's folder would be refused.
        ::chmod(carpetaMapa.Path().c_str(), 0755);
        fs::copy_file(fx.dir / "datasources.ini", carpetaMapa / "datasources.ini");
        ado::DataSources::SetPath((carpetaMapa / "datasources.ini").string());
        ASSERT_EQ(::chown(fx.dir.Path().c_str(), 0, kTienda), 0);
        ::chmod(fx.dir.Path().c_str(), 0770);
        for (const auto& archivo : fs::directory_iterator(fx.dir.Path()))
            if (archivo.path().extension() == ".db") {
                ASSERT_EQ(::chown(archivo.path().c_str(), 0, kTienda), 0);
                ::chmod(archivo.path().c_str(), 0660);
            }
        host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
        host.AnswerWhen("No se pudo actualizar la base de datos GRUPO", forms::vbOK);
    }

    bool PuntoDeVenta() const { return std::string(GetParam()) == "POS1"; }

    // The other account's run on the target, killed before it ends; whether
    // it left its journal.
    bool CorridaInterrumpida() {
        const auto corrida = test_support::InChild(
            [&]() -> std::string {
                testing_support::SqliteFile pos(fx.dir / (std::string(GetParam()) + ".db"));
                pos.Execute("BEGIN; CREATE TABLE INTERRUMPIDA (a)");
                ::_exit(0);
            },
            otro);
        return corrida.Succeeded() && fs::exists(diario);
    }

    // The boxes shown, each "title|prompt" ended by a record separator.
    std::string Cuadros() const {
        std::string cuadros;
        for (const auto& m : host.Messages()) cuadros += m.title + "|" + m.prompt + "\x1e";
        return cuadros;
    }

    // The run told once, in a box that says the notice and then the
    // journal's words; every row of the target (the notice's miss, then as
    // many whole sentences of those words as its 250 characters keep) names
    // the journal; a point of sale is pending; the other targets get every
    // change.
    void EsperaDiarioNombrado(const test_support::ChildOutput& corrida, size_t filas) {
        ASSERT_TRUE(corrida.Succeeded()) << corrida.status;
        const std::string aviso = PuntoDeVenta() ? "No se pudo conectar al Punto de ventas " + fx.Tpv("1", "Descripcion")
                                                 : "No se pudo actualizar la base de datos GRUPO Server: LOCAL";
        const std::string cuadro = (PuntoDeVenta() ? "Aviso al operador|" : "Atención|") + aviso + "\r\n";
        const std::string nombrado = "No se puede deshacer el diario " + diario.string() +
                                     " que dejó una ejecución interrumpida de nobody: esta cuenta no puede leerlo.";
        ASSERT_EQ(corrida.text.rfind(cuadro + nombrado, 0), 0u) << corrida.text;
        ASSERT_EQ(std::count(corrida.text.begin(), corrida.text.end(), '\x1e'), 1) << corrida.text;
        const std::string fila = aviso + "; el cambio no se envió. " +
                                 corrida.text.substr(cuadro.size(), corrida.text.size() - cuadro.size() - 1);
        const auto errores = fx.AuxErr();
        ASSERT_EQ(errores.size(), filas);
        for (const auto& e : errores) {
            EXPECT_EQ(fila.rfind(e.descripcion, 0), 0u) << e.descripcion;
            EXPECT_LE(vb::Len(e.descripcion), 250);
            EXPECT_EQ(e.descripcion.back(), '.') << e.descripcion;
            EXPECT_NE(e.descripcion.find(nombrado), std::string::npos) << e.descripcion;
        }
        EXPECT_EQ(fx.Tpv("1", "Pend_Articulos"), PuntoDeVenta() ? "1" : "0");
        for (const char* base : kDestinos) {
            if (base == std::string(GetParam())) continue;
            for (const char* codigo : codigos) EXPECT_EQ(Precio(base, codigo), "77.0000") << base;
        }
    }

    // A run as the account, on its own connection to the main database,
    // replicating the changes given: the boxes it showed.
    test_support::ChildOutput ReplicaComo(const test_support::Account& cuenta, const std::vector<const char*>& cambios) {
        return test_support::InChild(
            [&] {
                DB_Dll& db = gDB();
                vb::PassOver([&] { db.gCnn.Close(); });
                db.OpenServerADODB(false, 3, "", false, true);
                {
                    CorridaReplicacion replicacion;
                    for (const char* codigo : cambios) ReplicaArticulo(codigo);
                }
                return Cuadros();
            },
            cuenta);
    }

    const char* const codigos[3] = {"1001", "1002", "1003"};
    testing_support::TempDir carpetaMapa{"var-propagation-mapa"};
    const fs::path diario = fx.dir / (std::string(GetParam()) + ".db-journal");
};

// The journal is there before the run: the target cannot be opened.
TEST_P(DiarioEnDestino, LeftBeforeTheRunItIsNamedInTheNoticeAndEveryRow) {
    ASSERT_TRUE(CorridaInterrumpida());
    const auto corrida = ReplicaComo(nuevo, {codigos[0], codigos[1], codigos[2]});
    EsperaDiarioNombrado(corrida, 3);
    EXPECT_EQ(fx.Tpv("1", "Conectado"), PuntoDeVenta() ? "0" : "1");
}

// The run keeps the target open from its first change when the other
// account's run is killed there: the next statement meets the journal, and
// the target is passed over for the rest of the run as if it could not be
// opened.
TEST_P(DiarioEnDestino, LeftDuringTheRunItIsNamedInTheNoticeAndEveryRow) {
    const auto corrida = test_support::InChild([&]() -> std::string {
        CorridaReplicacion replicacion;
        ReplicaArticulo(codigos[0]);
        if (!CorridaInterrumpida()) return "no journal";
        if (::setgroups(nuevo.groups.size(), nuevo.groups.data()) != 0 || ::setgid(nuevo.gid) != 0 ||
            ::setuid(nuevo.uid) != 0)
            return "no account";
        for (const char* codigo : {codigos[1], codigos[2]}) ReplicaArticulo(codigo);
        return Cuadros();
    });
    EsperaDiarioNombrado(corrida, 2);
    EXPECT_EQ(Precio(GetParam(), codigos[0]), "77.0000");
}

// As its words say, its owner's program replicating a change there clears
// it, and this account's next run reaches the target again.
TEST_P(DiarioEnDestino, ItsOwnerReplicatingAChangeThereClearsIt) {
    ASSERT_TRUE(CorridaInterrumpida());
    auto replica = [&](const test_support::Account& cuenta, const std::vector<const char*>& cambios) {
        const auto corrida = ReplicaComo(cuenta, cambios);
        return corrida.Succeeded() ? corrida.text : "the child failed: " + std::to_string(corrida.status);
    };
    EXPECT_EQ(replica(otro, {codigos[0]}), "");
    EXPECT_FALSE(fs::exists(diario));
    EXPECT_EQ(replica(nuevo, {codigos[1], codigos[2]}), "");
    for (const char* codigo : codigos) EXPECT_EQ(Precio(GetParam(), codigo), "77.0000") << codigo;
    EXPECT_TRUE(fx.AuxErr().empty());
}

INSTANTIATE_TEST_SUITE_P(Destinos, DiarioEnDestino, ::testing::Values("POS1", "GRUPO"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(ReplicationTest, APointOfSaleKilledInTheMiddleOfARunMissesNothingSilently) {
    auto faults = ado::FaultInjector::Arm("TPV2");
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    const char* const codigos[] = {"1001", "1002", "1003", "1004"};
    long opensTrasMuerte = 0;
    {
        CorridaReplicacion corrida;
        CambiaPrecio(codigos[0], "11");
        ReplicaArticulo(codigos[0]);
        ASSERT_EQ(Precio("POS2", codigos[0]), "11.0000");
        faults->LoseConnectionNow();
        faults->FailOpens(1000);
        for (int i = 1; i < 4; ++i) {
            CambiaPrecio(codigos[i], "11");
            ReplicaArticulo(codigos[i]);
            if (i == 1) opensTrasMuerte = faults->Opens();
        }
    }
    // A dead target is not waited on again in the run.
    EXPECT_EQ(faults->Opens(), opensTrasMuerte);
    EXPECT_EQ(host.Prompts().size(), 1u);
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 3u);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(codigos[i]);
        EXPECT_NE(errores[i - 1].sql.find(Id(codigos[i])), std::string::npos);
        EXPECT_EQ(errores[i - 1].proceso, "VARIACIONES/TPV2");
        EXPECT_NE(Precio("POS2", codigos[i]), "11.0000");
        EXPECT_EQ(Precio("POS1", codigos[i]), "11.0000");
        EXPECT_EQ(Precio("GRUPO", codigos[i]), "11.0000");
    }
    EXPECT_EQ(fx.Tpv("2", "Pend_Articulos"), "1");
    // The main connection never saw the target's failure.
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(host.EndCalls().empty());
}

TEST_F(ReplicationTest, ADroppedLinkIsReopenedOnceAndTheChangeWorkedOutAgain) {
    auto faults = ado::FaultInjector::Arm("TPV2");
    CorridaReplicacion corrida;
    CambiaPrecio("1001", "21");
    ReplicaArticulo("1001");
    faults->LoseConnectionNow();
    CambiaPrecio("1002", "22");
    ReplicaArticulo("1002");
    EXPECT_EQ(Precio("POS2", "1002"), "22.0000");
    EXPECT_TRUE(fx.AuxErr().empty());
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ReplicationTest, ARefusedStatementIsLoggedWithItsStatementAndShown) {
    fx.Db("POS1").Execute("CREATE TRIGGER no_upd BEFORE UPDATE ON V_MA_ARTICULOS BEGIN SELECT RAISE(ABORT, 'rechazado'); "
                          "END; CREATE TRIGGER no_ins BEFORE INSERT ON V_MA_ARTICULOS BEGIN "
                          "SELECT RAISE(ABORT, 'rechazado'); END;");
    fx.Db("POS1").Execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1002") + "'");
    host.AnswerWhen("rechazado", forms::vbOK);
    CambiaPrecio("1001", "31");
    ReplicaArticulo("1001");
    ReplicaArticulo("1002");

    const auto& m = host.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_NE(m[0].prompt.find("rechazado\r\nNo se pudo actualizar la base de datos POS1 Server: LOCAL"),
              std::string::npos);
    EXPECT_EQ(m[0].title, "Atención");
    EXPECT_EQ(m[0].buttons, forms::vbOKOnly + forms::vbCritical);
    EXPECT_EQ(m[1].prompt.rfind("Error en base de datos ", 0), 0u);
    EXPECT_EQ(m[1].title, "Atencion");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 2u);
    EXPECT_EQ(errores[0].proceso, "VARIACIONES/LOCAL");
    EXPECT_EQ(errores[0].descripcion, "rechazado");
    EXPECT_EQ(errores[0].sql, "UPDATE [V_MA_ARTICULOS] SET [Precio1] = 31  where idarticulo = '" + Id("1001") + "'");
    EXPECT_EQ(errores[1].sql.rfind("INSERT INTO [V_MA_ARTICULOS] ([IdArticulo],", 0), 0u);
    // The others were served.
    EXPECT_EQ(Precio("POS2", "1001"), "31.0000");
}

TEST_F(ReplicationTest, ATableMissingAtATargetIsLoggedWithoutADialog) {
    fx.Db("GRUPO").Execute("DROP TABLE V_MA_PRECIOS_BORRADOR");
    AgregaBorrador("1006");
    ReplicaBorrador("1006");
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_TRUE(Borrador("POS1", "1006"));
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_EQ(errores[0].descripcion, "La tabla V_MA_PRECIOS_BORRADOR no existe en la base GRUPO");
    EXPECT_EQ(errores[0].sql.rfind("IF EXISTS (SELECT * FROM [V_MA_PRECIOS_BORRADOR]", 0), 0u);
}

TEST_F(ReplicationTest, APointOfSaleWithoutConnectionValuesIsSkippedAndLogged) {
    // Blank values never borrow the group server's settings.
    fx.Main().Execute("UPDATE V_TA_TPV SET Dbname = '  ' WHERE Codigo = '   1'");
    fx.Main().Execute("UPDATE V_TA_TPV SET Usuario = NULL WHERE Codigo = '   2'");
    CambiaPrecio("1001", "41");
    ReplicaArticulo("1001");
    EXPECT_TRUE(host.Messages().empty());
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 2u);
    EXPECT_NE(errores[0].descripcion.find("en blanco"), std::string::npos);
    EXPECT_EQ(fx.Tpv("1", "Pend_Articulos"), "1");
    EXPECT_EQ(fx.Tpv("2", "Pend_Articulos"), "1");
    EXPECT_EQ(Precio("GRUPO", "1001"), "41.0000");
}

TEST_F(ReplicationTest, TheGroupServerObeysItsOperationMaskAndItsFailuresAreLogged) {
    fx.Main().Execute("UPDATE TA_CONFIGURACION SET Valor = '010' WHERE Clave = 'GRP_Tipos'");
    fx.Db("GRUPO").Execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1002") + "'");
    CambiaPrecio("1001", "51");
    CambiaPrecio("1002", "52");
    ReplicaArticulo("1001");
    ReplicaArticulo("1002");
    EXPECT_EQ(Precio("GRUPO", "1001"), "51.0000");
    EXPECT_EQ(fx.Articulo("GRUPO", "1002", "count(*)"), "0");
    EXPECT_EQ(Precio("POS1", "1002"), "52.0000");

    fx.Main().Execute("UPDATE TA_CONFIGURACION SET Valor = 'NOEXISTE' WHERE Clave = 'GRP_Base'");
    host.AnswerWhen("No se pudo actualizar la base de datos", forms::vbOK);
    {
        CorridaReplicacion corrida;
        ReplicaArticulo("1001");
        ReplicaArticulo("1002");
    }
    EXPECT_EQ(host.Prompts(), std::vector<std::string>{"No se pudo actualizar la base de datos NOEXISTE Server: LOCAL"});
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 2u);
    EXPECT_EQ(errores[1].descripcion.rfind("No se pudo actualizar la base de datos NOEXISTE Server: LOCAL", 0), 0u);
    // What it missed, as far as its mask lets through: the update alone.
    for (const auto& e : errores) {
        EXPECT_EQ(e.sql.rfind("UPDATE [V_MA_ARTICULOS] SET [IdArticulo] = ", 0), 0u) << e.sql;
        EXPECT_EQ(e.sql.find("INSERT"), std::string::npos) << e.sql;
    }
}

TEST_F(ReplicationTest, TheGroupServerTakesTheListedTablesAndTheAccountsOfItsSide) {
    auto pone = [&](const char* clave, const char* valor, const char* aux = nullptr) {
        fx.Main().Execute(std::string("UPDATE TA_CONFIGURACION SET Valor = '") + valor + "'" +
                          (aux ? std::string(", ValorAux = '") + aux + "'" : std::string()) + " WHERE Clave = '" + clave +
                          "'");
    };
    const struct {
        const char* deshabilitado;
        const char* tablas;
        const char* checks;
        const char* parametro;
        const char* tabla;
        bool va;
    } casos[] = {
        {"0", "|V_MA_ARTICULOS|", "", "", "v_ma_articulos", true},
        {"0", "|V_MA_ARTICULOS|", "", "", "@ADMIN_V_MA_ARTICULOS", true},
        {"1", "|V_MA_ARTICULOS|", "", "", "V_MA_ARTICULOS", false},
        {" ", "|V_MA_ARTICULOS|", "", "", "ma_contactos_cuentas", false},
        {"0", "V_MA_ARTICULOS|", "", "", "V_MA_ARTICULOS", true},
        {"0", "|V_MA_ARTICULOS", "", "", "V_MA_ARTICULOS", false},
        {"0", "", "", "", "ma_cuentas_servicios", true},
        {"0", "", "", "", "V_MV_CPTEACCIONES", false},
        {"0", "|X|", "", "", "V_MV_CPTEACCIONES", true},
        {"0", "|MA_CUENTAS|", "01", "1", "MA_CUENTAS", false},
        {"0", "|MA_CUENTAS|", "011", "7", "MA_CUENTAS", true},
        {"0", "|MA_CUENTAS|", "110", "7", "MA_CUENTAS", false},
        {"0", "|MA_CUENTAS|", "110", "1", "MA_CUENTAS", true},
        {"0", "|MA_CUENTAS|", "10", "7", "MA_CUENTAS", true},
        {"0", "|X|", "111", "1", "MA_CUENTAS", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tablas) + " " + c.checks + " " + c.parametro + " " + c.tabla);
        pone("GRP_Deshabilitado", c.deshabilitado);
        pone("GRP_Tablas", "", c.tablas);
        pone("GRP_CHECKS", c.checks);
        gParametroAdicional = c.parametro;
        EXPECT_EQ(TablaEnGrupoEmpresas(c.tabla), c.va);
    }
}

TEST_F(ReplicationTest, TheGroupConnectionTakesTheSettingsForBlankValuesAndCutsThePort) {
    std::string servidor = "LOCAL:1433", base, usuario;
    EXPECT_TRUE(ConectaServidorGrupo(servidor, base, usuario, "x"));
    EXPECT_EQ(base, "GRUPO");
    EXPECT_EQ(usuario, "demo");
    EXPECT_EQ(gDBGrupo().gServidor, "LOCAL");
    std::string otra = "NOEXISTE";
    EXPECT_FALSE(ConectaServidorGrupo(servidor, otra, usuario, "x"));
    EXPECT_TRUE(host.Messages().empty());
}

// A point of sale that another process keeps write-locked is treated as an
// unreachable one after a short wait: one notice, its pending flag, a row
// per missed change, and no further attempt in the run.
TEST_F(ReplicationTest, ALockedPointOfSaleIsUnreachableForTheRunAfterAShortWait) {
    fx.Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'TimeOutReplicacion', '1')");
    testing_support::SqliteFile otro(fx.dir / "POS1.db");
    otro.Execute("BEGIN IMMEDIATE; UPDATE V_TA_RUBROS SET Descripcion = Descripcion");
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    const auto inicio = std::chrono::steady_clock::now();
    {
        CorridaReplicacion corrida;
        for (const char* codigo : {"1001", "1002", "1003"}) {
            CambiaPrecio(codigo, "71");
            ReplicaArticulo(codigo);
        }
    }
    const auto demora = std::chrono::steady_clock::now() - inicio;
    otro.Execute("ROLLBACK");
    EXPECT_LT(demora, MitadEsperaPredeterminada());
    EXPECT_EQ(host.Prompts(), std::vector<std::string>{"No se pudo conectar al Punto de ventas PUNTO DE VENTA CENTRO"});
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 3u);
    EXPECT_NE(errores[0].descripcion.find("bloqueada"), std::string::npos);
    for (const auto& e : errores) EXPECT_EQ(e.sql.rfind("IF EXISTS (SELECT * FROM [V_MA_ARTICULOS]", 0), 0u);
    EXPECT_EQ(fx.Tpv("1", "Pend_Articulos"), "1");
    for (const char* codigo : {"1001", "1002", "1003"}) {
        EXPECT_NE(Precio("POS1", codigo), "71.0000");
        EXPECT_EQ(Precio("POS2", codigo), "71.0000");
        EXPECT_EQ(Precio("GRUPO", codigo), "71.0000");
    }
}

// A change noted with its row stays owed until every target has it or a
// row of AUX_ERR names the miss; a miss that cannot be recorded (the disk
// of the main database is full) is raised naming the change.
TEST_F(ReplicationTest, ANotedChangeIsOwedUntilEveryTargetHasItOrTheMissIsRecorded) {
    // A database older than the table of notes gets it on first use.
    fx.Main().Execute("DROP TABLE AUX_REPLICA");
    const std::string condicion = " where idarticulo = '" + Id("1001") + "'";
    auto guarda = [&](const std::string& precio) {
        DB_Dll& db = gDB();
        db.gCnn.BeginTrans();
        db.gCnn.Execute("UPDATE V_MA_ARTICULOS SET Precio1 = " + precio + " WHERE IdArticulo = '" + Id("1001") + "'");
        AnotaCambio("V_MA_ARTICULOS", kReplicaActualizar, "", "", "", "", "", "", condicion);
        db.gCnn.CommitTrans();
    };
    auto notas = [&] { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); };
    guarda("81");
    EXPECT_EQ(notas(), "1");
    ReplicaArticulo("1001");
    EXPECT_EQ(notas(), "0");
    for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1001"), "81.0000") << base;

    // POS2 cannot be reached and AUX_ERR cannot be written.
    auto faults = ado::FaultInjector::Arm("TPV2");
    faults->FailOpens(1000);
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    fx.Main().Execute("CREATE TRIGGER lleno BEFORE INSERT ON AUX_ERR BEGIN "
                      "SELECT RAISE(ABORT, 'database or disk is full'); END");
    guarda("82");
    try {
        ReplicaArticulo("1001");
        ADD_FAILURE() << "an unrecorded miss went unreported";
    } catch (const vb::RuntimeError& e) {
        EXPECT_NE(e.Description().find("V_MA_ARTICULOS"), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find(vb::Trim(condicion)), std::string::npos) << e.Description();
        EXPECT_NE(e.Description().find("Punto de ventas 2"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(notas(), "1");
    EXPECT_EQ(Precio("POS1", "1001"), "82.0000");
    EXPECT_NE(Precio("POS2", "1001"), "82.0000");

    // Room again, the point of sale back: the next run serves what is owed.
    fx.Main().Execute("DROP TRIGGER lleno");
    ado::FaultInjector::DisarmAll();
    ReplicaPendientes();
    EXPECT_EQ(notas(), "0");
    for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1001"), "82.0000") << base;
    EXPECT_TRUE(fx.AuxErr().empty());
}

// Each AUX_ERR row of a target holds the bare statement the target missed
// or refused: run there as it stands, it gives the target the change.
TEST_F(ReplicationTest, TheLoggedStatementsReplayAtTheTarget) {
    auto faults = ado::FaultInjector::Arm("TPV2");
    faults->FailOpens(1000);
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    fx.Db("POS2").Execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1002") + "'");
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Descripcion = 'D''Angelo', Precio1 = 61.5 WHERE IdArticulo = '" +
                      Id("1001") + "'");
    CambiaPrecio("1002", "62");
    {
        CorridaReplicacion corrida;
        ReplicaArticulo("1001");
        ReplicaArticulo("1002");
    }
    // A refused statement too.
    ado::FaultInjector::DisarmAll();
    fx.Db("POS1").Execute("CREATE TRIGGER no_upd BEFORE UPDATE ON V_MA_ARTICULOS BEGIN "
                          "SELECT RAISE(ABORT, 'rechazado'); END");
    host.AnswerWhen("rechazado", forms::vbOK);
    CambiaPrecio("1003", "63");
    ReplicaArticulo("1003");
    fx.Db("POS1").Execute("DROP TRIGGER no_upd");

    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 3u);
    auto replay = [&](const std::string& base, const std::string& sql) {
        DB_Dll destino;
        destino.gServidor = "LOCAL";
        destino.gDBName = base;
        destino.OpenServerADODB(false, 3, "", false, false);
        ASSERT_TRUE(destino.gOpenFlag);
        destino.gCnn.Execute(sql);
    };
    replay("POS2", errores[0].sql);
    replay("POS2", errores[1].sql);
    replay("POS1", errores[2].sql);
    EXPECT_EQ(Precio("POS2", "1001"), "61.5000");
    EXPECT_EQ(fx.Articulo("POS2", "1001", "Descripcion"), "D'Angelo");
    EXPECT_EQ(Precio("POS2", "1002"), "62.0000");
    EXPECT_EQ(fx.Articulo("POS2", "1002", "Descripcion"), fx.Articulo("OSTRANA", "1002", "Descripcion"));
    EXPECT_EQ(Precio("POS1", "1003"), "63.0000");
}

// A text holding a NUL byte reaches a target that lacks the row and one that
// has it alike.
TEST_F(ReplicationTest, ATextWithANulByteIsInsertedAsItIsUpdated) {
    fx.Main().Execute("UPDATE V_MA_ARTICULOS SET Descripcion = 'ab' || char(0) || 'cd' WHERE IdArticulo = '" +
                      Id("1002") + "'");
    fx.Db("POS1").Execute("DELETE FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id("1002") + "'");
    ReplicaArticulo("1002");
    for (const char* base : kDestinos)
        EXPECT_EQ(fx.Articulo(base, "1002", "hex(Descripcion)"), "6162006364") << base;
    EXPECT_TRUE(fx.AuxErr().empty());
    EXPECT_TRUE(host.Messages().empty());
}

// A target that another process holds exclusively costs the run the
// setting's wait, not a connection's own, the reachability test of a point of
// sale included.
TEST_F(ReplicationTest, AnExclusivelyLockedTargetCostsNoMoreThanTheSettingsWait) {
    fx.Main().Execute("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'TimeOutReplicacion', '1')");
    host.AnswerWhen("No se pudo conectar al Punto de ventas", forms::vbOK);
    host.AnswerWhen("No se pudo actualizar la base de datos GRUPO", forms::vbOK);
    struct Caso {
        const char* bloqueada;
        const char* precio;
    };
    // What the same change costs with no target locked: a slow build or a
    // loaded machine must not pass for a wait.
    CambiaPrecio("1001", "71");
    const auto libreInicio = std::chrono::steady_clock::now();
    ReplicaArticulo("1001");
    const auto libre = std::chrono::steady_clock::now() - libreInicio;
    ASSERT_TRUE(fx.AuxErr().empty());
    size_t errores = 0;
    for (const Caso& c : {Caso{"POS1", "72"}, Caso{"GRUPO", "73"}}) {
        SCOPED_TRACE(c.bloqueada);
        testing_support::SqliteFile otro(fx.dir / (std::string(c.bloqueada) + ".db"));
        otro.Execute("BEGIN EXCLUSIVE; UPDATE V_TA_RUBROS SET Descripcion = Descripcion");
        CambiaPrecio("1001", c.precio);
        const auto inicio = std::chrono::steady_clock::now();
        ReplicaArticulo("1001");
        const auto espera = std::chrono::steady_clock::now() - inicio;
        otro.Execute("ROLLBACK");
        RecordProperty(std::string("ms_") + c.bloqueada,
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(espera).count()));
        EXPECT_GE(espera, std::chrono::seconds(1));
        EXPECT_LT(espera, MitadEsperaPredeterminada() + libre);
        for (const char* base : kDestinos)
            EXPECT_EQ(Precio(base, "1001") == std::string(c.precio) + ".0000", std::string(base) != c.bloqueada)
                << base;
        EXPECT_EQ(fx.AuxErr().size(), ++errores);
    }
}

// A note of a change owed to the targets is data: its table, operation and
// key values. The statements that serve it are built from them, with the
// values bound; a note that names no replicated table and its key columns,
// as every note in the old form holding a condition's text, is logged and
// dropped without running any of it.
TEST_F(ReplicationTest, ANoteIsServedFromItsTableAndKeyValuesNeverRunAsText) {
    for (const char* base : {"OSTRANA", "POS1", "POS2", "GRUPO"})
        fx.Db(base).Execute("INSERT INTO TA_USUARIOS (Nombre, Sistema, Grupo) VALUES ('ZNOTE', 'OSTR', 'G')");
    const std::string pila = "; DELETE FROM TA_USUARIOS WHERE NOMBRE = 'ZNOTE'";
    const std::string articulo = "'" + Id("1001") + "'";
    struct Nota {
        const char* tabla;
        int operacion;
        std::vector<std::string> claves;
        std::string condicion;
        bool descartada;
    };
    const std::vector<Nota> notas = {
        // The old form: a condition's text, or key values as literals.
        {"V_MA_ARTICULOS", 2, {}, " where idarticulo = " + articulo + pila, true},
        {"V_MA_PRECIOS_BORRADOR", 1, {}, " IDARTICULO = " + articulo + " AND TIPOLISTA = 'V'" + pila, true},
        {"V_MA_ARTICULOS", 3, {}, " where idarticulo = '" + Id("9999") + "'" + pila, true},
        {"V_MA_ARTICULOS", 2, {articulo}, "", true},
        // Not the key columns of a replicated table.
        {"V_MA_ARTICULOS", 2, {Id("1001")}, "DESCRIPCION", true},
        {"V_MA_ARTICULOS", 2, {Id("1001")}, "IDARTICULO = 1" + pila, true},
        {"V_MA_ARTICULOS", 2, {Id("1001"), "x"}, "IDARTICULO", true},
        {"V_MA_PRECIOS_BORRADOR", 1, {"   1", Id("1001")}, "IDLISTA,IDARTICULO", true},
        {"AUX_ERR", 2, {"1"}, "ID", true},
        {"TA_USUARIOS WHERE 1 = 1", 3, {"ZNOTE", "G"}, "NOMBRE,GRUPO", true},
        // A deletion of a row the main database still has.
        {"TA_USUARIOS", 3, {"ZNOTE", "G"}, "NOMBRE,GRUPO", true},
        // A value is a value, whatever it holds.
        {"V_MA_ARTICULOS", 2, {Id("1001") + "'" + pila}, "IDARTICULO", false},
        {"V_MA_ARTICULOS", 3, {"' OR 1 = 1" + pila}, "IDARTICULO", false},
        // Served: the price of 1002 and its draft row.
        {"V_MA_ARTICULOS", 2, {Id("1002")}, "IDARTICULO", false},
        {"V_MA_PRECIOS_BORRADOR", 1, {"   1", "V", Id("1002")}, "IDLISTA,TIPOLISTA,IDARTICULO", false},
    };
    auto texto = [](const std::string& t) { return "'" + vb::Replace(t, "'", "''") + "'"; };
    for (size_t i = 0; i < notas.size(); ++i) {
        const Nota& n = notas[i];
        std::string sql = "INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Condicion";
        std::string valores = texto("N" + std::to_string(100 + i)) + ", '2025-12-15 14:00:00', " + texto(n.tabla) +
                              ", " + std::to_string(n.operacion) + ", " + texto(n.condicion);
        for (size_t k = 0; k < n.claves.size(); ++k) {
            sql += ", Clave" + std::to_string(k + 1);
            valores += ", " + texto(n.claves[k]);
        }
        fx.Main().Execute(sql + ") VALUES (" + valores + ")");
    }
    CambiaPrecio("1002", "74");
    AgregaBorrador("1002");

    ReplicaPendientes();

    for (const char* base : {"OSTRANA", "POS1", "POS2", "GRUPO"}) {
        EXPECT_EQ(fx.Db(base).Scalar("SELECT count(*) FROM TA_USUARIOS WHERE Nombre = 'ZNOTE'"), "1") << base;
        EXPECT_EQ(fx.Db(base).Scalar("SELECT count(*) FROM V_MA_ARTICULOS"),
                  fx.Db("OSTRANA").Scalar("SELECT count(*) FROM V_MA_ARTICULOS"))
            << base;
        EXPECT_EQ(Precio(base, "1002"), "74.0000") << base;
    }
    EXPECT_TRUE(Borrador("POS1", "1002"));
    EXPECT_TRUE(Borrador("GRUPO", "1002"));
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
    const auto errores = fx.AuxErr();
    size_t descartadas = 0;
    for (size_t i = 0; i < notas.size(); ++i) {
        if (!notas[i].descartada) continue;
        ++descartadas;
        const std::string nota = "N" + std::to_string(100 + i);
        bool registrada = false;
        for (const auto& e : errores) registrada = registrada || e.descripcion.find(nota) != std::string::npos;
        EXPECT_TRUE(registrada) << nota;
    }
    EXPECT_EQ(errores.size(), descartadas);
    for (const auto& e : errores) EXPECT_EQ(e.sql, "") << e.descripcion;
    EXPECT_TRUE(host.Messages().empty());
}

// The notes one serve drops get a row of AUX_ERR each for the first ten and
// one row that sums them all up; the notes it serves in between are no drops.
TEST_F(ReplicationTest, DroppedNotesAreSummedUpInOneRowAfterTheFirstTen) {
    const std::string articulo = Id("1002");
    for (int i = 1; i <= 26; ++i) {
        char nota[8];
        std::snprintf(nota, sizeof nota, "D%02d", i);
        std::string tabla = "V_MA_ARTICULOS", operacion = "2", condicion = "IDARTICULO";
        if (i == 13) {
            // Served, not dropped.
        } else if (i % 5 == 0) {
            tabla = "V_MA_ARTICULOS X";
        } else if (i % 5 == 1) {
            operacion = "7";
        } else if (i % 5 == 2) {
            tabla = "AUX_ERR";
        } else {
            condicion = " where idarticulo = '" + articulo + "'";  // the earlier form
        }
        fx.Main().Execute("INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Clave1, Condicion) VALUES ('" +
                          std::string(nota) + "', '2025-12-15 14:00:00', '" + tabla + "', " + operacion + ", '" +
                          articulo + "', '" + vb::Replace(condicion, "'", "''") + "')");
    }
    CambiaPrecio("1002", "76");

    ReplicaPendientes();

    for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1002"), "76.0000") << base;
    EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 11u);
    const char* const propias[] = {"D01", "D02", "D03", "D04", "D05", "D06", "D07", "D08", "D09", "D10"};
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(errores[i].descripcion.rfind(std::string("Nota de replicación ") + propias[i] + " descartada", 0), 0u)
            << errores[i].descripcion;
    const std::string& resumen = errores[10].descripcion;
    EXPECT_EQ(resumen,
              "25 notas de replicación descartadas; no se replicaron. Motivos: la nota no nombra las columnas de clave "
              "de la tabla (9), operación desconocida (6), la tabla no se replica (5), nombre de tabla no válido (5); "
              "de D01 a D26");
    for (const auto& e : errores) EXPECT_EQ(e.sql, "") << e.descripcion;
    EXPECT_TRUE(host.Messages().empty());
}

// However many notes a serve drops, AUX_ERR gets eleven rows; a note without
// a row of its own goes only once the summary is on record.
TEST_F(ReplicationTest, ATableFullOfForgedNotesCostsElevenRowsOfAuxErr) {
    auto forja = [&](int cuantas) {
        fx.Main().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(cuantas) +
                          ") INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Clave1, Condicion) "
                          "SELECT printf('F%05d', i), '2025-12-15 14:00:00', 'V_MA_ARTICULOS', 2, 'x', "
                          "' where idarticulo = ''x''' FROM n");
    };
    auto notas = [&] { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); };
    forja(5000);
    fx.Main().Execute("CREATE TRIGGER sin_resumen BEFORE INSERT ON AUX_ERR WHEN NEW.Descripcion LIKE '% notas de %' "
                      "BEGIN SELECT RAISE(ABORT, 'lleno'); END");
    ReplicaPendientes();
    EXPECT_EQ(notas(), "4990");
    EXPECT_EQ(fx.AuxErr().size(), 10u);
    fx.Main().Execute("DROP TRIGGER sin_resumen");
    fx.Main().Execute("DELETE FROM AUX_ERR");

    ReplicaPendientes();
    EXPECT_EQ(notas(), "0");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 11u);
    EXPECT_NE(errores[0].descripcion.find("F00011"), std::string::npos) << errores[0].descripcion;
    EXPECT_EQ(errores[10].descripcion,
              "4990 notas de replicación descartadas; no se replicaron. Motivos: la nota no nombra las columnas de "
              "clave de la tabla (4990); de F00011 a F05000");
}

// The summary row comes only when some dropped note has no row of its own.
// It keeps, within the 250 characters of AUX_ERR, the count, every reason
// with its count and the first and last note; long note ids are shortened,
// then the reasons' texts cut, and every cut is marked.
TEST_F(ReplicationTest, TheDroppedNotesSummaryKeepsEveryCountWithinAuxErrsLimit) {
    // By the note's number modulo the reasons in play.
    const char* const motivos[] = {"la nota no nombra las columnas de clave de la tabla",
                                   "la nota tiene más valores que columnas de clave",
                                   "nombre de tabla no válido",
                                   "operación desconocida",
                                   "la tabla no se replica",
                                   "la base principal todavía tiene la fila"};
    const std::string largo = "NOTA-DE-UN-PROCESO-QUE-NO-LA-SIRVE-";   // with the number, 40 characters
    const struct {
        int notas;
        int motivos;
        std::string prefijo;   // of the note ids, numbered after it in five digits
        size_t filas;
    } casos[] = {
        {3, 3, "N", 3},
        {10, 6, "N", 10},
        {11, 1, "N", 11},
        {11, 2, largo, 11},   // the ids shortened
        {11, 6, "N", 11},     // the reasons cut
        {5000, 6, largo, 11},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.notas) + " notas, " + std::to_string(c.motivos) + " motivos, ids de " +
                     std::to_string(c.prefijo.size() + 5));
        fx.Main().Execute("DELETE FROM AUX_ERR");
        const std::string m = std::to_string(c.motivos);
        fx.Main().Execute(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(c.notas - 1) +
            ") INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Clave1, Clave2, Condicion) SELECT printf('" +
            c.prefijo + "%05d', i + 1), '2025-12-15 14:00:00', " +
            "CASE i % " + m + " WHEN 2 THEN 'V_MA_ARTICULOS X' WHEN 4 THEN 'AUX_ERR' ELSE 'V_MA_ARTICULOS' END, " +
            "CASE i % " + m + " WHEN 3 THEN 7 WHEN 5 THEN 3 ELSE 2 END, " +
            "CASE i % " + m + " WHEN 5 THEN '" + Id("1001") + "' ELSE 'x' END, " +
            "CASE i % " + m + " WHEN 1 THEN 'y' END, " +
            "CASE i % " + m + " WHEN 0 THEN ' where idarticulo = ''x''' ELSE 'IDARTICULO' END FROM n");

        ReplicaPendientes();

        EXPECT_EQ(fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
        const auto errores = fx.AuxErr();
        EXPECT_EQ(errores.size(), c.filas);
        if (errores.size() != c.filas || c.notas <= 10) continue;
        const std::string& resumen = errores.back().descripcion;
        EXPECT_LE(vb::Len(resumen), 250) << resumen;
        const std::string cabeza =
            std::to_string(c.notas) + " notas de replicación descartadas; no se replicaron. Motivos: ";
        EXPECT_EQ(resumen.rfind(cabeza, 0), 0u) << resumen;
        if (resumen.rfind(cabeza, 0) != 0) continue;

        // "reason (n), reason (n)": each reason once, whole or cut with
        // "...", with its count; the counts add up to the notes.
        std::string lista = resumen.substr(cabeza.size());
        const size_t deNotas = lista.find("; de ");
        ASSERT_NE(deNotas, std::string::npos) << resumen;
        const std::string cola = lista.substr(deNotas);
        lista = lista.substr(0, deNotas);
        std::vector<bool> visto(c.motivos, false);
        long suma = 0;
        bool cortado = false;
        for (size_t desde = 0; desde < lista.size();) {
            const size_t hasta = std::min(lista.find("), ", desde), lista.size() - 1);
            const std::string item = lista.substr(desde, hasta + 1 - desde);
            desde = hasta + 3;
            const size_t abre = item.rfind(" (");
            ASSERT_NE(abre, std::string::npos) << item << " in " << resumen;
            suma += std::stol(item.substr(abre + 2));
            std::string texto = item.substr(0, abre);
            const bool corto = texto.size() > 3 && texto.compare(texto.size() - 3, 3, "...") == 0;
            if (corto) texto.erase(texto.size() - 3);
            cortado = cortado || corto;
            bool hallado = false;
            for (int k = 0; k < c.motivos && !hallado; ++k) {
                if (visto[k] || (corto ? std::string(motivos[k]).rfind(texto, 0) != 0 : texto != motivos[k])) continue;
                visto[k] = hallado = true;
            }
            EXPECT_TRUE(hallado) << item << " in " << resumen;
        }
        EXPECT_EQ(suma, c.notas) << resumen;
        EXPECT_EQ(std::count(visto.begin(), visto.end(), true), c.motivos) << resumen;

        // The first and the last note, each whole or shortened in its middle
        // to its start and its number; shortened before a reason is cut.
        const std::string primera = c.prefijo + "00001";
        const std::string ultima = c.prefijo + std::to_string(100000 + c.notas).substr(1);
        const size_t a = cola.find(" a ");
        ASSERT_EQ(cola.rfind("; de ", 0), 0u) << resumen;
        ASSERT_NE(a, std::string::npos) << resumen;
        auto es = [&](const std::string& dicha, const std::string& nota) {
            if (dicha == nota) return true;
            const size_t corte = dicha.find("...");
            if (corte == std::string::npos || corte == 0 || dicha.size() - corte - 3 < 5) return false;
            const std::string fin = dicha.substr(corte + 3);
            return nota.rfind(dicha.substr(0, corte), 0) == 0 &&
                   nota.compare(nota.size() - fin.size(), fin.size(), fin) == 0;
        };
        const std::string dichaPrimera = cola.substr(5, a - 5), dichaUltima = cola.substr(a + 3);
        EXPECT_TRUE(es(dichaPrimera, primera)) << resumen;
        EXPECT_TRUE(es(dichaUltima, ultima)) << resumen;
        if (cortado && primera.size() > 12) {
            EXPECT_NE(dichaPrimera, primera) << resumen;
        }
    }
}

// The notes the callers write hold the key values, never a condition's text;
// a change that cannot be written so is refused with its row's transaction.
TEST_F(ReplicationTest, ANotedChangeKeepsItsKeyValuesAsData) {
    const std::string id = Id("D'1");
    gDB().gCnn.BeginTrans();
    AnotaCambio("V_MA_PRECIOS_BORRADOR", kReplicaInsertar, "", "", "", "", "", "",
                " IDARTICULO = '" + vb::Replace(id, "'", "''") + "' AND TIPOLISTA = 'V' and idlista ='   1'");
    AnotaCambio("V_MA_ARTICULOS", kReplicaActualizar, "'" + Id("1001") + "'", "", "", "", "", "", "");
    AnotaCambio("TA_CONFIGURACION", kReplicaInsertar, "'NUEVACLAVE'", "", "", "", "", "", "");
    for (const std::string& condicion : {std::string(" where idarticulo like '1%'"),
                                         " where idarticulo = '" + Id("1001") + "' OR 1 = 1",
                                         " where idarticulo = '" + Id("1001") + "'; DELETE FROM V_MA_ARTICULOS",
                                         std::string(" where descripcion = 'x'"), std::string("")})
        EXPECT_THROW(AnotaCambio("V_MA_ARTICULOS", kReplicaActualizar, "", "", "", "", "", "", condicion),
                     vb::RuntimeError)
            << condicion;
    EXPECT_THROW(AnotaCambio("V_TA_TPV", kReplicaActualizar, "", "", "", "", "", "", " where codigo = '   1'"),
                 vb::RuntimeError);
    gDB().gCnn.CommitTrans();
    const auto filas = fx.Main().Query(
        "SELECT Tabla, Condicion, coalesce(Clave1, '-') || '|' || coalesce(Clave2, '-') || '|' || "
        "coalesce(Clave3, '-') || '|' || coalesce(Clave4, '-') FROM AUX_REPLICA ORDER BY Nota");
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas[0][1].value_or(""), "IDLISTA,TIPOLISTA,IDARTICULO");
    EXPECT_EQ(filas[0][2].value_or(""), "   1|V|" + id + "|-");
    EXPECT_EQ(filas[1][1].value_or(""), "IDARTICULO");
    EXPECT_EQ(filas[1][2].value_or(""), Id("1001") + "|-|-|-");
    EXPECT_EQ(filas[2][1].value_or(""), "Clave");
    EXPECT_EQ(filas[2][2].value_or(""), "NUEVACLAVE|-|-|-");
}

// Within a run what the run learnt of a table and its notes' statements are
// kept: a table no target takes stops no table taken after it, and every
// settled note goes, with the next note or at the run's end.
TEST_F(ReplicationTest, WithinARunEveryNoteGoesAndATableNoTargetTakesStopsNoOther) {
    auto notas = [&] { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); };
    auto anota = [&](const std::string& tabla, const std::string& condicion) {
        DB_Dll& db = gDB();
        db.gCnn.BeginTrans();
        AnotaCambio(tabla, kReplicaActualizar, "", "", "", "", "", "", condicion);
        db.gCnn.CommitTrans();
    };
    auto replica = [](const std::string& tabla, const std::string& condicion) {
        ActualizaGEmpresas(tabla, kReplicaActualizar, "", "", "", "", "", "", condicion, "", 0);
    };
    const std::string lista = " where idarticulo = '" + Id("1003") + "' AND idlista = '   1' AND tipolista = 'V'";
    const std::string articulo = " where idarticulo = '" + Id("1001") + "'";
    fx.Main().Execute("UPDATE TA_CONFIGURACION SET ValorAux = ValorAux || 'V_TA_TIPOARTICULO|' "
                      "WHERE Clave = 'GRP_Tablas'");
    {
        CorridaReplicacion corrida;
        anota("VT_MA_PRECIOS_ARTICULOS", lista);
        CambiaPrecio("1001", "77.25");
        anota("V_MA_ARTICULOS", articulo);
        replica("VT_MA_PRECIOS_ARTICULOS", lista);
        replica("V_MA_ARTICULOS", articulo);
        for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1001"), "77.2500") << base;
        EXPECT_EQ(notas(), "2");
        anota("VT_MA_PRECIOS_ARTICULOS", lista);
        EXPECT_EQ(notas(), "1");
        replica("VT_MA_PRECIOS_ARTICULOS", lista);
        anota("VT_MA_PRECIOS_ARTICULOS", lista);
        EXPECT_EQ(notas(), "1");
        replica("VT_MA_PRECIOS_ARTICULOS", lista);
        // In no table group either, but the group server takes it.
        fx.Main().Execute("INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES ('T9', 'NUEVO')");
        ActualizaGEmpresas("V_TA_TIPOARTICULO", kReplicaInsertar, "'T9'", "", "", "", "", "", "", "", 0);
        EXPECT_EQ(fx.Db("GRUPO").Scalar("SELECT Descripcion FROM V_TA_TIPOARTICULO WHERE IdTipo = 'T9'"), "NUEVO");
        EXPECT_EQ(fx.Db("POS1").Scalar("SELECT count(*) FROM V_TA_TIPOARTICULO WHERE IdTipo = 'T9'"), "0");
        CambiaPrecio("1001", "78.5");
        anota("V_MA_ARTICULOS", articulo);
        replica("V_MA_ARTICULOS", articulo);
        for (const char* base : kDestinos) EXPECT_EQ(Precio(base, "1001"), "78.5000") << base;
    }
    EXPECT_EQ(notas(), "0");
    EXPECT_TRUE(fx.AuxErr().empty());
}

// Settled notes removed in the next note's transaction are removed only if
// it commits: rolled back (a failed row), they go with the next removal.
TEST_F(ReplicationTest, ASettledNoteOutlivesARolledBackRemoval) {
    auto notas = [&] { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); };
    auto anota = [&](const std::string& codigo, bool confirma) {
        DB_Dll& db = gDB();
        db.gCnn.BeginTrans();
        AnotaCambio("V_MA_ARTICULOS", kReplicaActualizar, "", "", "", "", "", "",
                    " where idarticulo = '" + Id(codigo) + "'");
        if (confirma) db.gCnn.CommitTrans();
        else db.gCnn.RollbackTrans();
    };
    {
        CorridaReplicacion corrida;
        anota("1001", true);
        ReplicaArticulo("1001");
        anota("1002", false);
        anota("1003", false);
        EXPECT_EQ(notas(), "1");
        anota("1002", true);
        EXPECT_EQ(notas(), "1");  // 1002's own
        ReplicaArticulo("1002");
        anota("1003", false);
    }
    EXPECT_EQ(notas(), "0");
    EXPECT_TRUE(fx.AuxErr().empty());
}

// Served notes are removed however many a serve settles, in statements within
// every supported engine's limit on bound values; a removal that fails is
// logged, and its notes are served again.
TEST_F(ReplicationTest, AServeRemovesEveryNoteItSettled) {
    // No target takes anything: each note is settled without a statement.
    fx.Main().Execute("UPDATE V_TA_TPV SET BAJA = 1");
    fx.Main().Execute("UPDATE TA_CONFIGURACION SET Valor = '1' WHERE Clave = 'GRP_Deshabilitado'");
    auto anota = [&](int cuantas) {
        fx.Main().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          std::to_string(cuantas) +
                          ") INSERT INTO AUX_REPLICA (Nota, Fecha, Tabla, Operacion, Clave1, Condicion) "
                          "SELECT printf('N%07d', i), '2025-12-15 14:00:00', 'V_MA_ARTICULOS', 2, printf('%25d', i), "
                          "'IDARTICULO' FROM n");
    };
    auto notas = [&] { return fx.Main().Scalar("SELECT count(*) FROM AUX_REPLICA"); };
    anota(250001);
    const auto inicio = std::chrono::steady_clock::now();
    ReplicaPendientes();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
    RecordProperty("ms_250001_notas", std::to_string(ms));
    EXPECT_EQ(notas(), "0");
    EXPECT_TRUE(fx.AuxErr().empty());

    anota(3);
    fx.Main().Execute("CREATE TRIGGER no_quitar BEFORE DELETE ON AUX_REPLICA BEGIN "
                      "SELECT RAISE(ABORT, 'no se puede quitar'); END");
    ReplicaPendientes();
    EXPECT_EQ(notas(), "3");
    const auto errores = fx.AuxErr();
    ASSERT_EQ(errores.size(), 1u);
    EXPECT_NE(errores[0].descripcion.find("no se puede quitar"), std::string::npos) << errores[0].descripcion;
    EXPECT_NE(errores[0].descripcion.find("3 notas"), std::string::npos) << errores[0].descripcion;
    fx.Main().Execute("DROP TRIGGER no_quitar");
    ReplicaPendientes();
    EXPECT_EQ(notas(), "0");
}

}  // namespace
}  // namespace propagation_test
