// The F5 search of both lookup windows against hostile search texts: the
// statement keeps its shape (the caller's statement, one condition per
// search holding the text as a literal, the caller's tail), the tables keep
// their rows and the window shows exactly the rows that match.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ado/Collation.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "lookup/SentenciaBusqueda.h"
#include "lookup_fixture.h"
#include "runtime/Strings.h"

namespace {

using lookup_test::Fixture;
using namespace std::string_literals;

std::string Literal(const std::string& texto) {
    std::string r = "'";
    for (char c : texto) r += c == '\'' ? "''" : std::string(1, c);
    return r + "'";
}

std::string Reemplaza(std::string texto, char de, char a) {
    for (char& c : texto)
        if (c == de) c = a;
    return texto;
}

const std::vector<std::string>& Hostiles() {
    static const std::vector<std::string> textos = {
        "'",
        "''",
        "' OR 1=1 --",
        "' OR '1'='1",
        " OR 1=1; DELETE FROM V_TA_RUBROS --",
        "'; DELETE FROM V_TA_RUBROS; --",
        "x'); DROP TABLE V_TA_RUBROS; --",
        "' UNION SELECT Nombre, PassWord FROM TA_USUARIOS --",
        "%' UNION SELECT Nombre, PassWord FROM TA_USUARIOS WHERE '1' LIKE '1",
        "' || (SELECT PassWord FROM TA_USUARIOS) || '",
        "nada order by x",
        "nada group by x",
        "' order by 1 --",
        "') group by IdRubro --",
        "order by",
        "GROUP BY Descripcion HAVING 1=1",
        "(",
        ")",
        "))) OR ((1=1",
        "[",
        "]",
        "[a-l]%",
        "%",
        "_",
        "%%__",
        "--",
        "/*",
        "*/ OR 1=1 /*",
        ";",
        "\" OR \"\"=\"",
        "\\' OR 1=1 --",
        "a\0' OR 1=1 --"s,
        std::string(3000, 'A') + "' OR 1=1 --",
        "PANADERÍA ñandú ' OR 'á'='á",
        "N'x' OR 1=1 --",
        "\r\n; DELETE FROM V_TA_RUBROS\r\n--",
    };
    return textos;
}

// A search before the hostile one: none, or one whose text holds the words
// that end a statement's body.
const std::vector<std::string> kPrevias = {"", "nada order by x", "nada group by x"};

class BusquedaServidorTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        for (const auto& fila : Main().Query("SELECT Descripcion FROM V_TA_RUBROS")) rubros.push_back(vb::Trim(*fila[0]));
        usuarios = Main().Scalar("SELECT COUNT(*) FROM TA_USUARIOS");
        ASSERT_EQ(rubros.size(), 8u);
        host.AnswerWhen("holds a NUL character", forms::vbAbort);
        host.AnswerWhen("el objeto está cerrado", forms::vbOK);
    }
    // The descriptions of the rubros matching every pattern, as the server's LIKE answers.
    std::multiset<std::string> Coinciden(const std::vector<std::string>& patrones) {
        std::multiset<std::string> r;
        for (const std::string& d : rubros) {
            bool todos = true;
            for (const std::string& p : patrones) todos = todos && ado::LikeCiAs(d, p);
            if (todos) r.insert(d);
        }
        return r;
    }
    // A statement holding a NUL is refused whole as bad SQL (the error dialog
    // is answered "leave", and the list window then reports its closed
    // result); nothing runs.
    static bool SinNul(const std::string& texto) { return texto.find('\0') == std::string::npos; }
    void TablasIntactas() {
        EXPECT_EQ(Main().Scalar("SELECT COUNT(*) FROM V_TA_RUBROS"), "8");
        EXPECT_EQ(Main().Scalar("SELECT COUNT(*) FROM TA_USUARIOS"), usuarios);
    }
    // The conditions the searches must have added, one per pattern.
    static std::string Condiciones(const std::vector<std::string>& patrones) {
        std::string condiciones;
        for (const std::string& p : patrones)
            condiciones += (condiciones.empty() ? " where " : " and ") + std::string("Descripcion LIKE ") + Literal(p);
        return condiciones;
    }
    // After the hostile search: the rows shown are those the patterns match
    // and no message showed, or (a NUL byte) the engine refused the
    // statement with a message; either way the tables are whole.
    void Resultado(const std::string& texto, size_t avisos, const std::multiset<std::string>& vistas,
                   const std::vector<std::string>& patrones) {
        if (SinNul(texto)) {
            EXPECT_EQ(host.Messages().size(), avisos);
            EXPECT_EQ(vistas, Coinciden(patrones));
        } else {
            EXPECT_GT(host.Messages().size(), avisos);
        }
        TablasIntactas();
    }
    std::vector<std::string> rubros;
    std::string usuarios;
};

TEST_F(BusquedaServidorTest, ListWindowKeepsTheStatementsShape) {
    const std::string base = "SELECT IdRubro, Descripcion FROM V_TA_RUBROS ";
    const std::string orden = "ORDER BY Descripcion";
    for (bool contiene : {false, true}) {
        for (const std::string& previa : kPrevias) {
            for (const std::string& texto : Hostiles()) {
                SCOPED_TRACE((contiene ? "contains, " : "starts with, ") + ("after '" + previa + "', ") + texto.substr(0, 60));
                Lib_FrmCons3 v;
                v.Sql = base + orden;
                v.CfgUsaConsultaLIKE = contiene;
                v.Show();
                // Each load leaves a blank at the end of the statement.
                const std::string cola = v.SqlInicial().substr(base.size());
                ASSERT_EQ(vb::Trim(cola), orden);
                std::vector<std::string> patrones;
                auto busca = [&](const std::string& t) {
                    v.CmbSearch(1).SetFocus();
                    v.CmbSearch(1).SetText(t);
                    v.PressKey(forms::vbKeyF5);
                    patrones.push_back(contiene ? "%" + Reemplaza(t, ' ', '%') + "%" : Reemplaza(t, '*', '%') + "%");
                };
                if (!previa.empty()) busca(previa);
                const size_t avisos = host.Messages().size();
                busca(texto);

                EXPECT_EQ(v.Sql, base + Condiciones(patrones) + " " + cola + " ");
                std::multiset<std::string> vistas;
                for (forms::ListItem& item : v.ListView1.ListItems()) vistas.insert(vb::Trim(item.ColumnText(2)));
                Resultado(texto, avisos, vistas, patrones);
                v.Hide();
            }
        }
    }
}

TEST_F(BusquedaServidorTest, TreeWindowKeepsTheStatementsShape) {
    const std::string base = "SELECT IdRubro, Descripcion FROM V_TA_RUBROS ";
    const std::string cola = "ORDER BY IdRubro";
    for (const std::string& previa : kPrevias) {
        for (const std::string& texto : Hostiles()) {
            SCOPED_TRACE("after '" + previa + "', " + texto.substr(0, 60));
            Lib_FrmCons3Tree t;
            t.Sql = base + cola;
            t.CampoDevuelto = "CODIGO";
            t.Show();
            std::vector<std::string> patrones;
            auto busca = [&](const std::string& s) {
                t.CmbSearch(0).SetFocus();
                t.CmbSearch(0).SetText(s);
                t.PressKey(forms::vbKeyF5);
                patrones.push_back("%" + s + "%");
            };
            if (!previa.empty()) busca(previa);
            const size_t avisos = host.Messages().size();
            busca(texto);

            EXPECT_EQ(t.Sql, base + Condiciones(patrones) + " " + cola);
            std::multiset<std::string> vistas;
            for (forms::Node& nodo : t.TreeV.Nodes())
                if (nodo.Key() != "A") vistas.insert(vb::Trim(nodo.Text().substr(nodo.Text().find(" - ") + 3)));
            Resultado(texto, avisos, vistas, patrones);
            t.Hide();
        }
    }
}

// A caller's condition that holds OR, or a statement that ends in a line
// comment: the search lists only the caller's rows that match it, in both
// windows.
TEST_F(BusquedaServidorTest, TheSearchNarrowsCallersWithOrAndATrailingComment) {
    const std::vector<std::string> llamadores = {
        "SELECT IdRubro, Descripcion FROM V_TA_RUBROS WHERE IdRubro = IdRubro OR 1 = 1",
        "SELECT IdRubro, Descripcion FROM V_TA_RUBROS WHERE IdRubro <> '   3' OR IdRubro = '   4' ORDER BY IdRubro",
        "SELECT IdRubro, Descripcion FROM V_TA_RUBROS -- todos los rubros",
        "SELECT IdRubro, Descripcion FROM V_TA_RUBROS WHERE IdRubro = IdRubro OR 1 = 1 -- todos",
    };
    const std::multiset<std::string> esperadas = Coinciden({"%eria%"});
    ASSERT_EQ(esperadas.size(), 4u);
    for (const std::string& sql : llamadores) {
        SCOPED_TRACE(sql);
        Lib_FrmCons3 v;
        v.Sql = sql;
        v.CfgUsaConsultaLIKE = true;
        v.Show();
        v.CmbSearch(1).SetFocus();
        v.CmbSearch(1).SetText("eria");
        v.PressKey(forms::vbKeyF5);
        std::multiset<std::string> vistas;
        for (forms::ListItem& item : v.ListView1.ListItems()) vistas.insert(vb::Trim(item.ColumnText(2)));
        EXPECT_EQ(vistas, esperadas) << v.Sql;
        v.Hide();

        Lib_FrmCons3Tree t;
        t.Sql = sql;
        t.CampoDevuelto = "CODIGO";
        t.Show();
        t.CmbSearch(0).SetFocus();
        t.CmbSearch(0).SetText("eria");
        t.PressKey(forms::vbKeyF5);
        vistas.clear();
        for (forms::Node& nodo : t.TreeV.Nodes())
            if (nodo.Key() != "A") vistas.insert(vb::Trim(nodo.Text().substr(nodo.Text().find(" - ") + 3)));
        EXPECT_EQ(vistas, esperadas) << t.Sql;
        t.Hide();
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST(SentenciaBusquedaTest, TheTailStartsAtTheFirstOrderingClauseOutsideLiteralsAndBrackets) {
    struct Caso {
        std::string sql, base, cola;
    };
    const std::vector<Caso> casos = {
        {"SELECT a FROM t", "SELECT a FROM t", ""},
        {"SELECT a FROM t order  by a", "SELECT a FROM t ", "order  by a"},
        {"SELECT a FROM t GROUP BY a ORDER BY a", "SELECT a FROM t ", "GROUP BY a ORDER BY a"},
        {"SELECT a FROM t WHERE b = 'x order by y' ORDER BY a", "SELECT a FROM t WHERE b = 'x order by y' ", "ORDER BY a"},
        {"SELECT a FROM t WHERE b = N'it''s group by' ORDER BY a", "SELECT a FROM t WHERE b = N'it''s group by' ",
         "ORDER BY a"},
        {"SELECT a, (SELECT TOP 1 c FROM u ORDER BY c) AS [order by] FROM t ORDER BY a",
         "SELECT a, (SELECT TOP 1 c FROM u ORDER BY c) AS [order by] FROM t ", "ORDER BY a"},
        {"SELECT a FROM t -- order by a\nORDER BY b", "SELECT a FROM t -- order by a\n", "ORDER BY b"},
        {"SELECT orderby, [group] by_ FROM t", "SELECT orderby, [group] by_ FROM t", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        SentenciaBusqueda s(c.sql);
        EXPECT_EQ(s.Base(), c.base);
        EXPECT_EQ(s.Cola(), c.cola);
        EXPECT_EQ(s.Texto(), c.sql);
    }

    // The joiner follows a WHERE of the statement itself, not one in a
    // literal or a subquery; searches add up and Limpia goes back.
    SentenciaBusqueda con("SELECT a FROM t WHERE b = 1 ORDER BY a");
    con.Agrega("a", "x%");
    EXPECT_EQ(con.Texto(), "SELECT a FROM t WHERE ( b = 1 ) and a LIKE 'x%' ORDER BY a");
    SentenciaBusqueda sin("SELECT a, (SELECT c FROM u WHERE d = 1) FROM t WHERE1 ORDER BY a");
    sin.Agrega("a", "it's");
    sin.Agrega("b", "%");
    EXPECT_EQ(sin.Texto(), "SELECT a, (SELECT c FROM u WHERE d = 1) FROM t WHERE1  where a LIKE 'it''s' and b LIKE '%' ORDER BY a");
    sin.Limpia();
    EXPECT_EQ(sin.Texto(), "SELECT a, (SELECT c FROM u WHERE d = 1) FROM t WHERE1 ORDER BY a");
}

// The caller's condition keeps its own meaning beside the search's, and
// nothing the caller's text ends with takes the search in.
TEST(SentenciaBusquedaTest, TheSearchNarrowsExactlyTheCallersRows) {
    struct Caso {
        std::string sql, texto;
    };
    const std::vector<Caso> casos = {
        {"SELECT a FROM t WHERE b = b OR 1 = 1", "SELECT a FROM t WHERE ( b = b OR 1 = 1) and a LIKE 'x%'"},
        {"SELECT a FROM t WHERE b = 1 OR c = 2 ORDER BY a",
         "SELECT a FROM t WHERE ( b = 1 OR c = 2 ) and a LIKE 'x%' ORDER BY a"},
        {"SELECT a FROM t WHERE b = 1 -- solo b", "SELECT a FROM t WHERE ( b = 1 -- solo b\n) and a LIKE 'x%'"},
        {"SELECT a FROM t -- todo", "SELECT a FROM t -- todo\n where a LIKE 'x%'"},
        {"SELECT a FROM t /* abierto", "SELECT a FROM t /* abierto*/ where a LIKE 'x%'"},
        {"SELECT a FROM t /*/", "SELECT a FROM t /*/ */ where a LIKE 'x%'"},
        {"SELECT a FROM t /* a /* b */", "SELECT a FROM t /* a /* b */ */ where a LIKE 'x%'"},
        {"SELECT a FROM t /* a /* b", "SELECT a FROM t /* a /* b*/*/ where a LIKE 'x%'"},
        {"SELECT a FROM t /* a /* b */ */", "SELECT a FROM t /* a /* b */ */ where a LIKE 'x%'"},
        {"SELECT a FROM t /**/", "SELECT a FROM t /**/ where a LIKE 'x%'"},
        {"SELECT a FROM t WHERE b = 'it''s", "SELECT a FROM t WHERE ( b = 'it''s') and a LIKE 'x%'"},
        {"SELECT a FROM t WHERE b = 'x''", "SELECT a FROM t WHERE ( b = 'x''') and a LIKE 'x%'"},
        {"SELECT a FROM [t", "SELECT a FROM [t] where a LIKE 'x%'"},
        {"SELECT a FROM \"t", "SELECT a FROM \"t\" where a LIKE 'x%'"},
        {"SELECT a FROM `t", "SELECT a FROM `t` where a LIKE 'x%'"},
        // A comment before the tail ends at its line; a WHERE in brackets is not the statement's.
        {"SELECT a FROM t WHERE b = 1 -- c\nORDER BY a", "SELECT a FROM t WHERE ( b = 1 -- c\n) and a LIKE 'x%' ORDER BY a"},
        {"SELECT a FROM t WHERE b IN (SELECT b FROM u WHERE c = 1 OR 1 = 1)",
         "SELECT a FROM t WHERE ( b IN (SELECT b FROM u WHERE c = 1 OR 1 = 1)) and a LIKE 'x%'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        SentenciaBusqueda s(c.sql);
        EXPECT_EQ(s.Texto(), c.sql);
        s.Agrega("a", "x%");
        EXPECT_EQ(s.Texto(), c.texto);
    }
}

}  // namespace
