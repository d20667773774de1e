// A variation run driven from a shell through the script tool, on a copy of
// the demo installation.

#include "vastrelo_fixture.h"

#include <sys/wait.h>

#include <cstdio>

namespace vastrelo_test {
namespace {

#ifdef VASTRELO_SCRIPT_EXE

class GuionTest : public Fixture {
protected:
    struct Resultado {
        int codigo = -1;
        std::string salida;
    };
    Resultado Corre(const std::string& guion, const std::string& parametro) {
        std::ofstream(dir / "guion.txt") << guion;
        const std::string orden = std::string(VASTRELO_SCRIPT_EXE) +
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

TEST_F(GuionTest, AnUnansweredMessageStopsTheScript) {
    const Resultado r = Corre("set TxtFields 0\ntoolbar GRABAR\nprint TxtFields\n", "");
    EXPECT_EQ(r.codigo, 2) << r.salida;
    EXPECT_NE(r.salida.find("mensaje sin respuesta: Debe informar un valor entre 0.0001 y 100.00"), std::string::npos)
        << r.salida;
    EXPECT_EQ(r.salida.find("TxtFields = "), std::string::npos);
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
