/*
 * Runs table lookups through SubConsultaLike and DefinicionConsulta on the fixture's database,
 * checking the SELECT handed to the list window and the key that comes back. The window is modal,
 * so a test registers a one-shot handler first and makes the call afterwards; the handler plays
 * the operator, copying the statement and then accepting or cancelling. The assertions after the
 * call read those copies. Settings, the mask file and a few global variables steer the lookups
 * too, and a test that changes one of those globals puts it back at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lookup/AnchosConsulta.h"
#include "lookup/ConsultasTablas.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/MascarasConsulta.h"
#include "lookup_fixture.h"
#include "runtime/Strings.h"

namespace {

using lookup_test::Fixture;

class TablasTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Setting("TopConsArt", "");
        // With NO an article search matches from the start of the description; the articles test
        // switches to SI and back to see both forms.
        Setting("UsaConsultaLIKE", "NO");
        Setting("ConsultaArticuloConImagen", "NO");
    }
    // The next list lookup records its statement and chooses the first row
    // whose column shows the text (or cancels when the text is empty).
    void Elige(const std::string& columna, const std::string& texto) {
        // The two strings are captured by copy because the handler runs during a later call, when
        // the parameters of Elige are gone.
        host.OnModalOnce("Lib_FrmCons3", [=, this](forms::Form& f) {
            auto& v = dynamic_cast<Lib_FrmCons3&>(f);
            // Trailing blanks are cut here, so the statements expected through Elige have none;
            // handlers that copy v.Sql directly keep them.
            sql = vb::RTrim(v.Sql);
            filas = v.ListView1.ListItems().Count();
            if (texto.empty()) {
                v.CmdCancelar.Click();
                return;
            }
            const int c = v.IndiceColumna(columna);
            // The loop does not stop at a match, so the last matching row is the one accepted;
            // with no match the window's own selection stands.
            for (forms::ListItem& item : v.ListView1.ListItems())
                if (vb::Trim(item.ColumnText(c)) == texto) v.ListView1.SetSelectedItem(&item);
            v.CmdAceptar.Click();
        });
    }
    std::string Busca(const std::string& tabla, std::string texto, const std::string& condicion = "",
                      bool porCodigo = false) {
        // The marker tells a lookup that answered "" (cancelled) from one that returned without
        // writing any result.
        std::string resultado = "sin tocar", a1, a2, a3;
        // The lookup takes the text by reference and may rewrite it, so it is passed through a
        // member that the test can read afterwards.
        texto_ = texto;
        SubConsultaLike(tabla, texto_, resultado, 0, porCodigo, condicion, a1, a2, a3);
        return resultado;
    }
    std::string sql;
    // Stays at -1 until a handler has run, which no real row count can be.
    int filas = -1;
    std::string texto_;
};

TEST_F(TablasTest, CustomersMatchNameOrDocumentAndLeaveOutTheInactive) {
    Elige("CODIGO", "CL002");
    EXPECT_EQ(Busca("VT_CLIENTES", "don"), "CL002");
    EXPECT_EQ(sql,
              "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE (RAZON_SOCIAL LIKE "
              "'%don%' OR NUMERO_DOCUMENTO LIKE '%don%') AND Dada_De_Baja = 0");
    EXPECT_EQ(filas, 1);

    Elige("CODIGO", "CL003");
    // The text is a run of digits, there to reach the customer through the NUMERO_DOCUMENTO half
    // of the OR.
    EXPECT_EQ(Busca("VT_CLIENTES", "3076666"), "CL003");

    // The caller's condition joins the fixed one; cancel answers "".
    Elige("CODIGO", "");
    EXPECT_EQ(Busca("VT_CLIENTES", "", "IdLista = '   2'"), "");
    // An empty text adds no LIKE at all, leaving just the caller's condition and the fixed one.
    EXPECT_EQ(sql, "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock) WHERE IdLista = '   2' "
                   "and Dada_De_Baja = 0");
    EXPECT_EQ(filas, 2);
}

TEST_F(TablasTest, SuppliersMaskConditionsAndCaptions) {
    // The text typed equals this title except for case, so it is taken as a caption and not as a
    // search: it comes back empty and the statement has no LIKE.
    gTituloProveedores = "Proveedores";
    Elige("CODIGO", "PR002");
    EXPECT_EQ(Busca("VT_PROVEEDORES", "proveedores"), "PR002");
    EXPECT_EQ(texto_, "");
    EXPECT_EQ(sql, "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock) WHERE Dada_De_Baja = 0");
    gTituloProveedores.clear();

    // A caller's condition stands alone; a mask condition goes in front.
    Elige("CODIGO", "");
    Busca("VT_PROVEEDORES", "", "Localidad = 'CIUDAD DEMO'");
    // Unlike customers, where Dada_De_Baja = 0 is kept beside the caller's condition, here the
    // caller's condition replaces it.
    EXPECT_EQ(sql, "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock) WHERE Localidad = 'CIUDAD DEMO'");

    RegistroMascaraConsulta r;
    r.Titulo = "TECNICOS2";
    r.Tabla = "V_TA_VENDEDORES";
    r.Campos = "|NOMBRE|IDVENDEDOR|";
    r.Condicion = "Nombre <> ''";
    // Removing the file first drops earlier records, so none of them can be found for this table
    // in place of the one added next.
    std::filesystem::remove(gConsulta().gRutaMascaraConsultas);
    AgregaMascara(gConsulta().gRutaMascaraConsultas, r);
    Elige("NOMBRE", "");
    Busca("V_TA_VENDEDORES", "a'b", "IdVendedor <> ''");
    // The search goes on the first name in Campos, then come the mask's Condicion and the
    // caller's. The quote in a'b is doubled to stay inside the literal.
    EXPECT_EQ(sql, "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES with(nolock) WHERE NOMBRE LIKE '%a''b%' AND "
                   "Nombre <> '' and IdVendedor <> ''");
}

TEST_F(TablasTest, ArticlesByWordsByCodeAndWithAList) {
    Setting("UsaConsultaLIKE", "SI");
    Elige("V_MA_ARTICULOS.DESCRIPCION", "");
    Busca("V_MA_ARTICULOS", "co la");
    // The blank between words becomes %, so "co la" searches as '%co%la%' and finds both words in
    // that order with anything between them. The caller gets the rewritten text back.
    EXPECT_EQ(texto_, "co%la");
    EXPECT_NE(sql.find("WHERE VT_MA_ARTICULOS.DESCRIPCION LIKE '%co%la%'"), std::string::npos) << sql;

    host.OnModalOnce("Lib_FrmCons3", [this](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        sql = v.Sql;
        v.ListView1.SetSelectedItem(&v.ListView1.ListItems().Item(1));
        v.CmdAceptar.Click();
    });
    const std::string elegido = Busca("V_MA_ARTICULOS", "  10 ", "IdRubro = '   2'", true);
    // Searching by code trims the text: "  10 " becomes '%10%' on IdArticulo.
    EXPECT_NE(sql.find("WHERE IdArticulo LIKE '%10%' AND SUSPENDIDO = 0"), std::string::npos) << sql;
    EXPECT_NE(elegido.find("10"), std::string::npos);
    Setting("UsaConsultaLIKE", "NO");
    Elige("V_MA_ARTICULOS.DESCRIPCION", "");
    Busca("V_MA_ARTICULOS", "co la");
    // Now the blank is kept and there is no leading %, so the description has to begin with "co
    // la".
    EXPECT_NE(sql.find("LIKE 'co la%'"), std::string::npos) << sql;

    Elige("V_MA_ARTICULOS.DESCRIPCION", "");
    Busca("V_MA_ARTICULOS", "", "V_MA_Precios.IdLista = '   1'");
    // The condition names a column of V_MA_Precios, which is valid only with that table in the
    // FROM, hence the join on IdArticulo.
    EXPECT_NE(sql.find("with(nolock) LEFT OUTER JOIN V_MA_Precios ON VT_MA_ARTICULOS.IdArticulo = "
                       "V_MA_Precios.IdArticulo  where V_MA_Precios.IdLista = '   1'"),
              std::string::npos)
        << sql;

    gExigeClaveConsultaLikeArticulos = true;
    host.AnswerWhen("gran cantidad de Artículos", forms::vbOK);
    // A text of blanks counts as no key: the operator gets a message and the result is never
    // written. No window handler is registered because no window should open.
    EXPECT_EQ(Busca("V_MA_ARTICULOS", " "), "sin tocar");
    EXPECT_EQ(host.Messages().back().title, "Aviso al Operador");
    gExigeClaveConsultaLikeArticulos = false;
}

TEST_F(TablasTest, RecipientsSplitTheirKeyAndConsignmentsBringTheirMask) {
    Main().Execute("INSERT INTO MA_DESTINATARIOS VALUES ('  12', 'DEST-0001       ', 'SUC1  ', 'DEPOSITO NORTE', 'RUTA 1')");
    host.OnModalOnce("Lib_FrmCons3", [](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        v.ListView1.SetSelectedItem(&v.ListView1.ListItems().Item(1));
        v.CmdAceptar.Click();
    });
    // The "x" values show which outputs the lookup really writes: a2 has to come back empty, not
    // untouched.
    std::string texto = "norte", resultado, a1 = "x", a2 = "x", a3 = "x";
    SubConsultaLike("MA_DESTINATARIOS", texto, resultado, 0, false, "", a1, a2, a3);
    // The key is split in three and loses its padding: the account goes to the result, SUC1 to a1
    // and 12 to a3.
    EXPECT_EQ(resultado, "DEST-0001");
    EXPECT_EQ(a1, "SUC1");
    EXPECT_EQ(a2, "");
    EXPECT_EQ(a3, "12");

    Main().Execute("INSERT INTO V_MV_TROPA (IdTropa, Dte, FechaDte, Patente, Chofer, NroGuia, CuitVendedor) VALUES "
                   "(7, 'DTE-7', '2025-01-01', 'AB123CD', 'JUAN', 'G1', '20-1')");
    host.OnModalOnce("Lib_FrmCons3", [this](forms::Form& f) {
        auto& v = dynamic_cast<Lib_FrmCons3&>(f);
        sql = v.Sql;
        v.ListView1.SetSelectedItem(&v.ListView1.ListItems().Item(1));
        v.CmdAceptar.Click();
    });
    texto = "";
    SubConsultaLike("v_mv_tropa", texto, resultado, 0, false, "", a1, a2, a3);
    EXPECT_EQ(resultado, "DTE-7");
    // The table name keeps the caller's lower case in the statement, while the mask and the widths
    // are found below under the upper case name.
    EXPECT_EQ(sql, "SELECT TOP 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor,id FROM v_mv_tropa "
                   "with(nolock) ");
    EXPECT_FALSE(a1.empty());
    RegistroMascaraConsulta r;
    EXPECT_TRUE(BuscaMascara(gConsulta().gRutaMascaraConsultas, "V_MV_TROPA", r));
    std::vector<std::string> anchos;
    ASSERT_TRUE(LeeLineasAnchos("V_MV_TROPA", anchos));
    EXPECT_EQ(anchos.size(), 1u);
}

TEST_F(TablasTest, NamingRulesOfReferenceTables) {
    struct Caso {
        const char* tabla;
        const char* descripcion;
        const char* clave;
        const char* extra;
    };
    const Caso casos[] = {
        {"v_ta_rubros", "DESCRIPCION", "IDrubro", ""},
        {"V_TA_CPRA_VTA", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"TA_CPRA_VTA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"V_TA_Cpte", "Descripcion", "V_TA_Cpte", ""},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"MA_RUBROS", "Descripcion", "Codigo", "Descripcion"},
        {"V_TA_Zonas", "d", "k", "e"},
        {"MV_STOCK", "d", "k", "e"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        // The outputs start as markers, so a value the rules leave alone differs from one they
        // clear. V_TA_Zonas returns d, k, e untouched, while v_ta_rubros empties the third.
        std::string d = "d", k = "k", e = "e";
        // The false asks for the names only; the check after the loop confirms that no window was
        // shown.
        DefinicionConsulta(c.tabla, d, k, e, false, "");
        EXPECT_EQ(d, c.descripcion);
        EXPECT_EQ(k, c.clave);
        EXPECT_EQ(e, c.extra);
    }
    EXPECT_TRUE(host.ModalShows().empty());
}

TEST_F(TablasTest, ReferenceLookupAnswersTheChosenKey) {
    Elige("Descripcion", "BEBIDAS");
    std::string d, k, e;
    DefinicionConsulta("v_ta_rubros", d, k, e, true, "");
    EXPECT_EQ(sql, "select DESCRIPCION,IDrubro from v_ta_rubros");
    // On entry to the window k names the key column; on return it holds the chosen row's key, 2
    // for BEBIDAS once trimmed.
    EXPECT_EQ(vb::Trim(k), "2");

    Elige("Descripcion", "");
    DefinicionConsulta("v_ta_rubros", d, k, e, true, "");
    // Cancelling clears k even though the previous call had left a key in it, while d keeps the
    // column name.
    EXPECT_EQ(k, "");
    EXPECT_EQ(d, "DESCRIPCION");

    // No rule and no column names: the table's mask, answering its key.
    d = k = e = "";
    Elige("RAZON_SOCIAL", "CUMBRE ALIMENTOS S.A.");
    DefinicionConsulta("vt_proveedores", d, k, e, true, "");
    EXPECT_EQ(k, "PR003");
    d = k = e = "";
    Elige("Descripcion", "BEBIDAS");
    DefinicionConsulta("v_ta_familias", d, k, e, true, "");
    EXPECT_EQ(vb::Trim(k), "02");
}

}  // namespace
