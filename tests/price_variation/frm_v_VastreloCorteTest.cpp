// A variation run killed between storing a row and serving every target:
// the next start-up first serves what the killed one still owed.

#include "vastrelo_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vastrelo_test {
namespace {

const char* const kBases[] = {"OSTRANA", "POS1", "POS2", "GRUPO"};

class CorteTest : public Fixture {
protected:
    static std::string T3(const std::string& valor) {
        return "Esta por aplicar una variacion del " + valor + "% a todos los articulos \r\n-Confirma ?";
    }
    // Precio1 of each article in each database, "|"-joined per article.
    std::vector<std::string> Precios(int desde, int hasta) {
        std::vector<std::string> precios;
        for (int a = desde; a <= hasta; ++a) {
            std::string fila;
            for (const char* base : kBases) {
                testing_support::SqliteFile db(dir / (std::string(base) + ".db"));
                fila += db.Scalar("SELECT printf('%.2f', Precio1) FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(a) +
                                  "'") + "|";
            }
            precios.push_back(fila);
        }
        return precios;
    }
    static std::string Igual(const std::string& precio) {
        return precio + "|" + precio + "|" + precio + "|" + precio + "|";
    }
};

TEST_F(CorteTest, WhatAKilledRunOwedTheTargetsIsServedFirstByTheNextRun) {
    SoloArticulos(1001, 1006);
    Main().Execute("UPDATE V_MA_ARTICULOS SET Costo = 100, Precio1 = 100, TasaIVA = 21, Exento = 0");
    for (const char* base : {"POS1", "POS2", "GRUPO"}) {
        testing_support::SqliteFile db(dir / (std::string(base) + ".db"));
        db.Execute("UPDATE V_MA_ARTICULOS SET Costo = 100, Precio1 = 100, TasaIVA = 21, Exento = 0");
    }
    // The first point of sale refuses article 1004; the run is killed while
    // that refusal shows, with POS2 and the group server not yet served.
    {
        testing_support::SqliteFile pos1(dir / "POS1.db");
        pos1.Execute("CREATE TRIGGER no_1004 BEFORE UPDATE ON V_MA_ARTICULOS WHEN NEW.IdArticulo = '" + Id(1004) +
                     "' BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    }
    CierraMain();
    const pid_t hijo = fork();
    ASSERT_NE(hijo, -1);
    if (hijo == 0) {
        try {
            host.alMostrar = [](const std::string& prompt) {
                if (prompt.find("rechazado") != std::string::npos) ::kill(::getpid(), SIGKILL);
            };
            host.AnswerWhen(T3("10"), forms::vbYes);
            Ventana& v = Abre();
            v.TxtFields.SetText("10");
            v.OptDestino(1).SetValue(true);
            std::string clave = "GRABAR";
            v.Kelvast1_BotonPulsado(clave);
        } catch (...) {
            _exit(4);
        }
        _exit(3);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFSIGNALED(estado)) << "the run was not killed at the refusal";
    ASSERT_EQ(WTERMSIG(estado), SIGKILL);

    // Killed: 1004 is stored and at none of the targets but its refusal's log.
    EXPECT_EQ(Precios(1004, 1004)[0], "133.10|100.00|100.00|100.00|");
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_REPLICA"), "1");

    // The next start-up serves it as the window loads, before it takes any
    // input and whatever the operator then does.
    {
        testing_support::SqliteFile pos1(dir / "POS1.db");
        pos1.Execute("DROP TRIGGER no_1004");
    }
    host.AnswerWhen(T3("10"), forms::vbNo);
    Ventana& v = Abre();
    EXPECT_EQ(Precios(1004, 1004)[0], Igual("133.10"));
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
    v.TxtFields.SetText("10");
    v.OptDestino(1).SetValue(true);
    std::string clave = "GRABAR";
    v.Kelvast1_BotonPulsado(clave);
    EXPECT_EQ(Mensajes(), std::vector<std::string>{T3("10")});

    const auto precios = Precios(1001, 1006);
    for (int a = 1001; a <= 1004; ++a) EXPECT_EQ(precios[a - 1001], Igual("133.10")) << a;
    // The killed run had not reached these: they were not varied, nor again now.
    for (int a = 1005; a <= 1006; ++a) EXPECT_EQ(precios[a - 1001], Igual("100.00")) << a;
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_REPLICA"), "0");
    // The refusal the killed run met is on record.
    EXPECT_EQ(Scalar("SELECT count(*) FROM AUX_ERR WHERE Descripcion = 'rechazado'"), "1");
}

}  // namespace
}  // namespace vastrelo_test
