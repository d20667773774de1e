// A variation run driven from a shell through the script tool, on a copy of
// the demo installation.

#include "vastrelo_fixture.h"

#include <sys/wait.h>

#include <cstdio>
#include <tuple>

namespace vastrelo_test {
namespace {

#ifdef VASTRELO_SCRIPT_EXE

class GuionTest : public Fixture {
protected:
    struct Resultado {
        int codigo = -1;
        std::string salida;
    };
    // `entorno` goes before the command (e.g. the workstation's language).
    Resultado Corre(const std::string& guion, const std::string& parametro, const std::string& entorno = "") {
        std::ofstream(dir / "guion.txt") << guion;
        const std::string orden = entorno + " " + std::string(VASTRELO_SCRIPT_EXE) +
                                  " --command-line '@Server=LOCAL;@DbName=OSTRANA;@Usuario=ADMIN;@ParametroAdicional=" +
                                  parametro + ";' " + (dir / "guion.txt").string() + " 2>&1";
        Resultado r;
        FILE* tubo = ::popen(orden.c_str(), "r");
        if (!tubo) return r;
        char bloque[4096];
        size_t n;
        while ((n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0) r.salida.append(bloque, n);
        const int estado = ::pclose(tubo);
        r.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        return r;
    }
    // One value read from a database of the demo ("OSTRANA", "POS1", ...).
    std::string ValorEn(const std::string& base, const std::string& sql) {
        return testing_support::SqliteFile(dir / (base + ".db")).Scalar(sql);
    }
};

TEST_F(GuionTest, AListRunWithAFilterFromAScriptFile) {
    SoloArticulos(1001, 1030);
    Main().Execute("UPDATE V_MA_PRECIOS SET Precio1 = 100, ConIva = 0 WHERE IdLista = '   2'");
    CierraMain();
    const Resultado r = Corre(R"(# ten per cent on list 2, families 0101 only
set TxtFields 10
click OptOrigen(1)
dialog FrmFiltrosCarga
  set TxtFields[Familias] 0101
  click CmdAceptar
end
click OptTipo(2)
answer Yes con la siguiente condición
answer No Desea ver una consulta
answer OK Se actualizaron correctamente
toolbar GRABAR
print LblTitulo
)",
                              "2|V");
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find("AVISO: Pulse grabar para aplicar los cambios"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("Familias: 0101 / Marcas: "), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("MENSAJE: Aviso al operador: Se actualizaron correctamente 6 registros. -> OK"),
              std::string::npos)
        << r.salida;
    EXPECT_NE(r.salida.find("AVISO: FINALIZADO"), std::string::npos) << r.salida;
    EXPECT_NE(r.salida.find("LblTitulo = Variaciones sobre la lista     2 LISTA MAYORISTA"), std::string::npos);
    // 1002, 1004, 1006, 1026, 1028 and 1030 are of family 0101; 1008 (0102) is not.
    EXPECT_EQ(Scalar("SELECT group_concat(printf('%.2f', Precio1), ',') FROM V_MA_PRECIOS WHERE IdLista = '   2' "
                     "AND trim(IdArticulo) IN ('1002', '1004', '1006', '1008') ORDER BY IdArticulo"),
              "110.00,110.00,110.00,100.00");
}

// The demo on a Spanish workstation (the program takes "," as the decimal
// separator from LANG): a 10% run from cost to cost over the master, replicated
// and handed to the composed-article costing, then a 12,5% run over a sale
// list. The stored prices are those of the "." convention.
TEST_F(GuionTest, TheDemoOnACommaDecimalWorkstation) {
    const std::string espanol = "LC_ALL= LC_NUMERIC= LANG=es_AR.UTF-8";
    auto costo = [&](const std::string& base, int articulo) {
        return ValorEn(base, "SELECT printf('%.2f', Costo) FROM V_MA_ARTICULOS WHERE IdArticulo = '" +
                                 Id(articulo) + "'");
    };
    const std::string antes1007 = costo("OSTRANA", 1007);
    CierraMain();
    const Resultado maestro = Corre(R"(set TxtFields 10
click OptDestino(0)
answer Yes Esta por aplicar una variacion del 10%
toolbar GRABAR
)",
                                    "", espanol);
    EXPECT_EQ(maestro.codigo, 0) << maestro.salida;
    EXPECT_NE(maestro.salida.find("AVISO: FINALIZADO"), std::string::npos) << maestro.salida;
    EXPECT_EQ(costo("OSTRANA", 9001), "7269.79");
    EXPECT_EQ(costo("OSTRANA", 9003), "13254.50");
    const double nuevo1007 = std::stod(antes1007) * 1.1;
    EXPECT_NEAR(std::stod(costo("OSTRANA", 1007)), nuevo1007, 0.0051);
    // Replicated to the points of sale.
    EXPECT_EQ(costo("POS1", 1007), costo("OSTRANA", 1007));

    Main().Execute("UPDATE V_MA_PRECIOS SET Precio1 = 100, ConIva = 0 WHERE IdLista = '   2'");
    const std::string filas =
        Scalar("SELECT count(*) FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo WHERE "
               "p.IdLista = '   2' AND coalesce(a.Suspendido, 0) = 0");
    CierraMain();
    const Resultado lista = Corre(R"(set TxtFields 12,5
click OptOrigen(1)
answer Yes Esta por aplicar una variacion del 12,5%
answer No Desea ver una consulta
answer OK Se actualizaron correctamente
toolbar GRABAR
)",
                                  "2|V", espanol);
    EXPECT_EQ(lista.codigo, 0) << lista.salida;
    EXPECT_NE(lista.salida.find("Se actualizaron correctamente " + filas + " registros."), std::string::npos)
        << lista.salida;
    EXPECT_EQ(Scalar("SELECT group_concat(DISTINCT printf('%.2f', p.Precio1)) FROM V_MA_PRECIOS p JOIN V_MA_ARTICULOS a "
                     "ON a.IdArticulo = p.IdArticulo WHERE p.IdLista = '   2' AND coalesce(a.Suspendido, 0) = 0"),
              "112.50");
}

// The demo's shop keeps no supplier-list price class: the roll-up re-costs the
// composed articles and leaves their sale prices as they were, in the main
// database and at the points of sale.
TEST_F(GuionTest, AMasterRunLeavesTheComposedArticlesSalePricesAsTheyWere) {
    auto precios = [&](const std::string& base) {
        return ValorEn(base,
                       "SELECT group_concat(printf('%s %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f', trim(IdArticulo), "
                       "Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8), ' | ') "
                       "FROM (SELECT * FROM V_MA_ARTICULOS WHERE trim(IdArticulo) IN ('9001', '9002', '9003', '9004') "
                       "ORDER BY IdArticulo)");
    };
    const std::string antes = precios("OSTRANA");
    ASSERT_NE(antes.find("9004"), std::string::npos) << antes;
    const std::string costo9001 = Scalar("SELECT printf('%.2f', Costo) FROM V_MA_ARTICULOS WHERE IdArticulo = '" +
                                         Id(9001) + "'");
    CierraMain();
    const Resultado r = Corre(R"(set TxtFields 1
click OptDestino(0)
answer Yes Esta por aplicar una variacion del 1%
toolbar GRABAR
)",
                              "");
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find("AVISO: FINALIZADO"), std::string::npos) << r.salida;
    // The roll-up did run: 9001's cost is its components' new cost.
    EXPECT_NE(Scalar("SELECT printf('%.2f', Costo) FROM V_MA_ARTICULOS WHERE IdArticulo = '" + Id(9001) + "'"),
              costo9001);
    EXPECT_EQ(precios("OSTRANA"), antes);
    EXPECT_EQ(precios("POS1"), antes);
    EXPECT_EQ(precios("POS2"), antes);
}

// A run over more articles than a result keeps in memory needs the temporary
// folder. When that cannot be used (missing, a file), opening the articles
// fails with the error dialog naming the folder, nothing is written and the
// window stays open for the next command.
TEST_F(GuionTest, AnUnusableTemporaryFolderEndsTheRunAtTheErrorDialog) {
    const std::string columnas =
        Scalar("SELECT group_concat(name, ', ') FROM pragma_table_info('V_MA_ARTICULOS') WHERE name <> 'IdArticulo'");
    Main().Execute("INSERT INTO V_MA_ARTICULOS (IdArticulo, " + columnas +
                   ") WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                   "SELECT printf('%25d', 100000 + i), " +
                   columnas + " FROM V_MA_ARTICULOS, n WHERE IdArticulo = '" + Id(1001) + "'");
    ASSERT_GT(std::stol(Scalar("SELECT count(*) FROM V_MA_ARTICULOS")), 5000);
    const std::string antes = Scalar("SELECT sum(Costo) FROM V_MA_ARTICULOS");
    std::ofstream(dir / "un-archivo") << "x";
    CierraMain();
    for (const std::string& carpeta : {(dir / "no-existe").string(), (dir / "un-archivo").string()}) {
        SCOPED_TRACE("TMPDIR=" + carpeta);
        const Resultado r = Corre(R"(set TxtFields 10
click OptDestino(0)
answer Yes Esta por aplicar una variacion del 10%
answer Abort carpeta temporal
answer OK No se encontraron
toolbar GRABAR
print LblTitulo
)",
                                  "", "TMPDIR='" + carpeta + "'");
        EXPECT_EQ(r.codigo, 0) << r.salida;
        EXPECT_NE(r.salida.find("Ha ocurrido el Siguiente Error (7) No se pueden guardar las filas del resultado: la "
                                "carpeta temporal \"" + carpeta + "\" (TMPDIR)"),
                  std::string::npos)
            << r.salida;
        EXPECT_NE(r.salida.find("LblTitulo = "), std::string::npos) << r.salida;
    }
    EXPECT_EQ(Scalar("SELECT sum(Costo) FROM V_MA_ARTICULOS"), antes);
}

// The demo's rounding tab on a Spanish workstation with the step it is
// loaded with (the setting RedondeoDecimalesArticulos, "0.10"): class 1 of the
// master and of list 1 rises to the next multiple of 0.10, never of 10.
TEST_F(GuionTest, TheDemoRoundingTabOnACommaWorkstationRoundsToItsPrefilledStep) {
    const std::string espanol = "LC_ALL= LC_NUMERIC= LANG=es_AR.UTF-8";
    Main().Execute("CREATE TABLE antes_m AS SELECT IdArticulo, Precio1 FROM V_MA_ARTICULOS WHERE Suspendido = 0");
    Main().Execute("CREATE TABLE antes_l AS SELECT IdArticulo, Precio1 FROM V_MA_PRECIOS WHERE IdLista = '   1' "
                   "AND TipoLista = 'V'");
    CierraMain();
    const Resultado r = Corre(R"(set SSTab1 1
print txtLimiteRedondeo
set chkPrecio(0) 1
check ListView1 @1 1
answer OK Proceso Finalizado
click cmdAplicar
)",
                              "", espanol);
    EXPECT_EQ(r.codigo, 0) << r.salida;
    EXPECT_NE(r.salida.find("txtLimiteRedondeo = 0.10"), std::string::npos) << r.salida;
    for (const auto& [tabla, antes, donde] :
         {std::tuple<std::string, std::string, std::string>{"V_MA_ARTICULOS", "antes_m", ""},
          {"V_MA_PRECIOS", "antes_l", " AND n.IdLista = '   1' AND n.TipoLista = 'V'"}}) {
        SCOPED_TRACE(tabla);
        const std::string union_ = " FROM " + tabla + " n JOIN " + antes + " a ON a.IdArticulo = n.IdArticulo WHERE "
                                   "a.Precio1 > 0" + donde;
        // Every price is now a multiple of 0.10, at most 0.10 above what it was.
        EXPECT_EQ(Scalar("SELECT count(*)" + union_ + " AND abs(n.Precio1 * 10 - round(n.Precio1 * 10)) > 0.00001"),
                  "0");
        EXPECT_EQ(Scalar("SELECT count(*)" + union_ + " AND (n.Precio1 < a.Precio1 OR n.Precio1 - a.Precio1 >= 0.1)"),
                  "0");
        EXPECT_NE(Scalar("SELECT count(*)" + union_ + " AND n.Precio1 <> a.Precio1"), "0");
    }
}

TEST_F(GuionTest, AnUnansweredMessageStopsTheScript) {
    const Resultado r = Corre("set TxtFields 0\ntoolbar GRABAR\nprint TxtFields\n", "");
    EXPECT_EQ(r.codigo, 2) << r.salida;
    EXPECT_NE(r.salida.find("mensaje sin respuesta: Debe informar un valor entre 0.0001 y 100.00"), std::string::npos)
        << r.salida;
    EXPECT_EQ(r.salida.find("TxtFields = "), std::string::npos);
}

// The script's own whole numbers (pages, states, indices, key codes) are
// digits only: "1.5" or "1x" stops the script instead of passing as 1.
TEST_F(GuionTest, AScriptNumberThatIsNotWholeStopsTheScript) {
    const struct { const char* guion; const char* error; } casos[] = {
        {"set SSTab1 1.5\n", "página no válida para SSTab1: 1.5"},
        {"set chkPrecio(0) 1x\n", "valor no válido para chkPrecio(0): 1x"},
        {"click OptOrigen(1,5)\n", "índice no válido en OptOrigen(1,5)"},
        {"key F1.0\n", "tecla desconocida F1.0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion);
        const Resultado r = Corre(c.guion, "");
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(std::string("línea 1: ") + c.error), std::string::npos) << r.salida;
    }
}

// What the script did not prepare for stops it at the line concerned with
// the tool's message, never with an exception that aborts the process.
TEST_F(GuionTest, AnUnpreparedWindowAnswerOrErrorStopsTheScriptAtItsLine) {
    const struct { const char* guion; const char* error; } casos[] = {
        // The filter dialog shown before its block is declared.
        {"set TxtFields 10\nclick OptTipo(2)\ndialog FrmFiltrosCarga\n  click CmdAceptar\nend\n",
         "línea 2: la ventana FrmFiltrosCarga se abrió sin un bloque \"dialog FrmFiltrosCarga\" declarado antes"},
        // A block serves one showing: the second needs a block of its own.
        {"dialog FrmFiltrosCarga\n  set TxtFields[Familias] 0101\n  click CmdAceptar\nend\nset TxtFields 10\n"
         "click OptTipo(2)\nclick OptTipo(0)\nclick OptTipo(2)\n",
         "línea 8: la ventana FrmFiltrosCarga se abrió sin un bloque"},
        // An answer the box does not offer is named at its "answer" line.
        {"answer Retry Debe informar\nset TxtFields 0\ntoolbar GRABAR\n",
         "línea 1: el mensaje no tiene el botón Retry: Debe informar un valor entre"},
        // A run-time error the command lets out.
        {"\nset SSTab1 9\n", "línea 2: error 380: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guion);
        const Resultado r = Corre(c.guion, "");
        EXPECT_EQ(r.codigo, 1) << r.salida;
        EXPECT_NE(r.salida.find(std::string("vastrelo_script: ") + c.error), std::string::npos) << r.salida;
    }
}

TEST_F(GuionTest, HelpDocumentsTheFormat) {
    FILE* tubo = ::popen((std::string(VASTRELO_SCRIPT_EXE) + " --help").c_str(), "r");
    ASSERT_NE(tubo, nullptr);
    std::string texto;
    char bloque[4096];
    size_t n;
    while ((n = std::fread(bloque, 1, sizeof bloque, tubo)) > 0) texto.append(bloque, n);
    EXPECT_EQ(::pclose(tubo), 0);
    for (const char* orden : {"set CONTROL VALUE", "answer WORD", "dialog FORMNAME", "toolbar KEY", "print CONTROL"})
        EXPECT_NE(texto.find(orden), std::string::npos) << orden;
}

#endif

}  // namespace
}  // namespace vastrelo_test
