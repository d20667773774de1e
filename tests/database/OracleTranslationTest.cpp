#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ado/Connection.h"
#include "ado/DataSources.h"
#include "ado/Recordset.h"
#include "database/OracleTranslation.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"
#include "testing/SchemaLoader.h"
#include "testing/TempDir.h"

namespace {

struct Caso {
    const char* entrada;
    const char* salida;
};

void RevisaCasos(const std::vector<Caso>& casos) {
    vb::ScopedLocale local(vb::Locale::esAR());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        EXPECT_EQ(oracle::Traduce(c.entrada), c.salida);
    }
}

TEST(TraduceOracle, WorkedExamples) {
    RevisaCasos({
        {"SELECT TOP 5 IdArticulo FROM V_MA_ARTICULOS WHERE Suspendido = 0 ORDER BY IdArticulo",
         "SELECT  IdArticulo FROM V_MA_ARTICULOS WHERE Suspendido = 0    AND ROWNUM <= 5  ORDER BY IdArticulo"},
        {"SELECT ISNULL(Precio1, 0), CONVERT(NVARCHAR, Fecha, 103) FROM [V_MA_PRECIOS] WHERE Fecha >= '01/02/2024' "
         "AND Obs = ''",
         "SELECT NVL(Precio1, 0), TO_CHAR( Fecha, 'DD/MM/YYYY') FROM \"V_MA_PRECIOS\" WHERE Fecha >= "
         "TO_DATE('01/02/2024','DD/MM/YYYY') AND Obs  IS NULL "},
    });
}

TEST(TraduceOracle, TopInSeveralPositions) {
    RevisaCasos({
        // Lower case, no WHERE: the limit opens the WHERE clause.
        {"select top 3 * from V_TA_RUBROS", "select  * from V_TA_RUBROS  WHERE ROWNUM <= 3  "},
        // After DISTINCT.
        {"SELECT DISTINCT TOP 2 Marca FROM V_MA_ARTICULOS",
         "SELECT DISTINCT  Marca FROM V_MA_ARTICULOS  WHERE ROWNUM <= 2  "},
        // GROUP BY and ORDER BY both follow the limit, in their order.
        {"SELECT TOP 10 Rubro, COUNT(*) FROM V_MA_ARTICULOS GROUP BY Rubro ORDER BY Rubro",
         "SELECT  Rubro, COUNT(*) FROM V_MA_ARTICULOS    WHERE ROWNUM <= 10  GROUP BY Rubro ORDER BY Rubro "},
        // A column whose name ends in TOP is no TOP clause ...
        {"SELECT DESKTOP, Codigo FROM V_TA_EQUIPOS", "SELECT DESKTOP, Codigo FROM V_TA_EQUIPOS"},
        // ... and does not hide the real one after it.
        {"SELECT TOP 1 DESKTOP FROM V_TA_EQUIPOS", "SELECT  DESKTOP FROM V_TA_EQUIPOS  WHERE ROWNUM <= 1  "},
        // TOP inside a quoted literal is data.
        {"SELECT Codigo FROM V_TA_NOTAS WHERE Texto = 'TOP 5 ventas'",
         "SELECT Codigo FROM V_TA_NOTAS WHERE Texto = 'TOP 5 ventas'"},
        // One word: LEN becomes LENGTH, anything else (top too) stays.
        {"len", "LENGTH"},
        {"top", "top"},
        {"Precio1", "Precio1"},
    });
}

TEST(TraduceOracle, FunctionsAndNames) {
    RevisaCasos({
        {"SELECT LEN(Descripcion), LEN  (Codigo) FROM T", "SELECT LENGTH(Descripcion), LENGTH(Codigo) FROM T"},
        // LEN not preceded by a blank is left alone.
        {"SELECT (LEN(A)) FROM T", "SELECT (LEN(A)) FROM T"},
        {"SELECT Charindex('-', Codigo) FROM T", "SELECT InStr('-', Codigo) FROM T"},
        {"SELECT CONVERT(INT, Codigo) FROM T", "SELECT TO_NUMBER( Codigo) FROM T"},
        {"SELECT SUBSTRING(Codigo, 1, 4), IsNull(Obs, '-') FROM [MA ARTICULOS]",
         "SELECT SUBSTR(Codigo, 1, 4), NVL(Obs, '-') FROM \"MA ARTICULOS\""},
        // GETDATE is left to the server; the 103 belongs to its parenthesis, not TO_CHAR's.
        {"SELECT CONVERT(NVARCHAR, GETDATE(), 103) FROM DUAL", "SELECT TO_CHAR( GETDATE(), 103) FROM DUAL"},
        // Hints are kept.
        {"SELECT A FROM T with(nolock) WHERE B = 1", "SELECT A FROM T with(nolock) WHERE B = 1"},
    });
}

TEST(TraduceOracle, QuotedDatesAndEmptyTexts) {
    RevisaCasos({
        {"SELECT A FROM T WHERE F = '2024-02-01'", "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT A FROM T WHERE F = '1/2/2024 10:30'", "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        // Already written for Oracle: not wrapped twice.
        {"SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')",
         "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT A FROM T WHERE F = to_date('2024-02-01','DD/MM/YYYY') OR G = '2024-02-01'",
         "SELECT A FROM T WHERE F = to_date('01/02/2024','DD/MM/YYYY') OR G = TO_DATE('01/02/2024','DD/MM/YYYY')"},
        // Codes, names, times and partial dates are not dates.
        {"SELECT A FROM T WHERE C = '   1' AND N = 'Perez' AND H = '10:30' AND P = '12-3'",
         "SELECT A FROM T WHERE C = '   1' AND N = 'Perez' AND H = '10:30' AND P = '12-3'"},
        // Empty texts before WHERE are kept; after it both spellings become IS NULL.
        {"SELECT CASE WHEN Obs = '' THEN 1 END FROM T WHERE Obs='' OR Ref = ''",
         "SELECT CASE WHEN Obs = '' THEN 1 END FROM T WHERE Obs IS NULL  OR Ref  IS NULL "},
    });
}

TEST(TraduceOracle, QuotedValuesAreNeverRewritten) {
    RevisaCasos({
        {"UPDATE T SET A = 'a[1]', B = 'x LEN (y)', C = 'ISNULL(z)', D = 'Charindex', E = 'CONVERT(INT,1)' WHERE K = 1",
         "UPDATE T SET A = 'a[1]', B = 'x LEN (y)', C = 'ISNULL(z)', D = 'Charindex', E = 'CONVERT(INT,1)' WHERE K = 1"},
        // Doubled quotes stay inside their literal.
        {"UPDATE T SET A = 'it''s [x] SUBSTRING(' WHERE [K] = 'o''k'",
         "UPDATE T SET A = 'it''s [x] SUBSTRING(' WHERE \"K\" = 'o''k'"},
        // "= ''" inside a value is text; the empty value after it is compared.
        {"SELECT A FROM T WHERE B = 'x = ''' AND C = ''", "SELECT A FROM T WHERE B = 'x = ''' AND C  IS NULL "},
        {"SELECT TO_CHAR(F, 103) FROM T WHERE G = 'TO_CHAR(x, 103)'",
         "SELECT TO_CHAR(F, 'DD/MM/YYYY') FROM T WHERE G = 'TO_CHAR(x, 103)'"},
        // A date between doubled quotes is text of its literal, also when the
        // same date stands as a literal of its own.
        {"UPDATE T SET Obs = 'vence ''01/02/2024'' sin falta' WHERE K = 1",
         "UPDATE T SET Obs = 'vence ''01/02/2024'' sin falta' WHERE K = 1"},
        {"INSERT INTO T (Obs, F) VALUES ('''01/02/2024''', '01/02/2024')",
         "INSERT INTO T (Obs, F) VALUES ('''01/02/2024''', TO_DATE('01/02/2024','DD/MM/YYYY'))"},
        {"SELECT A FROM T WHERE F = '01/02/2024' AND Obs = 'x''01/02/2024'''",
         "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY') AND Obs = 'x''01/02/2024'''"},
    });
}

TEST(TraduceOracle, LongBlankRunsInValuesAreReadWithoutDeepRecursion) {
    vb::ScopedLocale local(vb::Locale::esAR());
    const std::string blanks(100000, ' ');
    EXPECT_EQ(oracle::Traduce("SELECT A FROM T WHERE F = '" + blanks + "x'"),
              "SELECT A FROM T WHERE F = '" + blanks + "x'");
    EXPECT_EQ(oracle::Traduce("SELECT A FROM T WHERE F = '" + blanks + "1/2/2024'"),
              "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')");
}

TEST(TraduceOracle, DatesFollowTheWorkstationDateOrder) {
    vb::ScopedLocale us(vb::Locale::enUS());
    EXPECT_EQ(oracle::Traduce("SELECT A FROM T WHERE F = '02/01/2024'"),
              "SELECT A FROM T WHERE F = TO_DATE('01/02/2024','DD/MM/YYYY')");
}

TEST(TraduceOracle, UncuttableTextRaisesInvalidArgument) {
    for (const char* sql : {"SELECT TOP 5", "SELECT A FROM T WHERE B = 'abc"}) {
        SCOPED_TRACE(sql);
        try {
            oracle::Traduce(sql);
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidProcedureCall);
        }
    }
}

TEST(TraduceOracle, OracleConnectionTest) {
    EXPECT_TRUE(oracle::EsConexionOracle("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=a;Password=b;"));
    EXPECT_FALSE(oracle::EsConexionOracle("PROVIDER=SQLOLEDB;Server=srv;Database =X;UId=a;Pwd=b;"));
    // Only the provider decides: the word elsewhere in the string does not.
    EXPECT_FALSE(oracle::EsConexionOracle("PROVIDER=SQLOLEDB;Server=oracle1;Database=ORACLE;UId=a;Pwd=Oracle9;"));
}

// A connection that writes down what the batch asks of it.
struct Registro {
    std::vector<std::string> pasos;
    bool filas = false;       // answer of every guard query
    int fallaEn = -1;         // the statement (0-based) that fails
    int ejecutadas = 0;

    oracle::ConexionLote Conexion() {
        oracle::ConexionLote c;
        c.BeginTrans = [this] { pasos.push_back("BEGIN"); };
        c.CommitTrans = [this] { pasos.push_back("COMMIT"); };
        c.RollbackTrans = [this] { pasos.push_back("ROLLBACK"); };
        c.Ejecuta = [this](const std::string& sql) {
            if (ejecutadas++ == fallaEn) throw vb::RuntimeError(-2147217900, "falla", "prueba");
            pasos.push_back("EXEC " + sql);
            return 2L;
        };
        c.DevuelveFilas = [this](const std::string& sql) {
            pasos.push_back("QUERY " + sql);
            return filas;
        };
        return c;
    }
};

TEST(LoteOracle, CutsAtWholeKeywordsOutsideLiterals) {
    const struct {
        const char* lote;
        std::vector<std::string> pasos;
    } casos[] = {
        {"BEGIN TRANSACTION\r\nUPDATE T SET A = 1\r\nGO\r\nDELETE FROM T WHERE B = 2\r\nCOMMIT TRANSACTION",
         {"BEGIN", "EXEC UPDATE T SET A = 1", "EXEC DELETE FROM T WHERE B = 2", "COMMIT"}},
        {"SET NOCOUNT ON\r\nINSERT INTO T (Obs) VALUES ('DELETE ME; COMMIT')\r\nROLLBACK TRANS",
         {"EXEC INSERT INTO T (Obs) VALUES ('DELETE ME; COMMIT')", "ROLLBACK"}},
        // A line break inside a literal is data.
        {"INSERT INTO T (Obs) VALUES ('linea 1\r\nGO\r\nlinea 2')",
         {"EXEC INSERT INTO T (Obs) VALUES ('linea 1\r\nGO\r\nlinea 2')"}},
        // COMMITTED is no COMMIT.
        {"SET TRANSACTION ISOLATION LEVEL READ COMMITTED", {"EXEC SET TRANSACTION ISOLATION LEVEL READ COMMITTED"}},
        // Text before the first keyword never runs.
        {"SELECT 1 UPDATE T SET A = 2", {"EXEC UPDATE T SET A = 2"}},
        // GO without a line break after it stays in the last statement.
        {"UPDATE T SET A = 1\r\nGO", {"EXEC UPDATE T SET A = 1 GO"}},
        // BEGIN TRAN is no transaction word: it is dropped as leading text, COMMIT TRAN runs as text.
        {"BEGIN TRAN UPDATE T SET A = 1 COMMIT TRAN", {"EXEC UPDATE T SET A = 1", "EXEC COMMIT TRAN"}},
        // Statements are translated on their way.
        {"UPDATE [T] SET A = ISNULL(B, 0)", {"EXEC UPDATE \"T\" SET A = NVL(B, 0)"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lote);
        Registro r;
        std::string lote = c.lote;
        long filas = 0;
        oracle::EjecutaLote(lote, filas, r.Conexion());
        EXPECT_EQ(r.pasos, c.pasos);
        EXPECT_EQ(lote, "");
    }
}

TEST(LoteOracle, GuardStaysWithItsStatement) {
    const std::string lote =
        "IF NOT EXISTS (SELECT 1 FROM T WHERE A IN (SELECT A FROM U)) CREATE TABLE X (A INT)\r\n"
        "IF EXISTS (SELECT 1 FROM Y) DROP TABLE Y\r\nUPDATE Z SET A = 1";
    {
        Registro r;  // guard queries find no rows
        std::string texto = lote;
        long filas = 0;
        oracle::EjecutaLote(texto, filas, r.Conexion());
        EXPECT_EQ(r.pasos, (std::vector<std::string>{"QUERY SELECT 1 FROM T WHERE A IN (SELECT A FROM U)",
                                                     "EXEC CREATE TABLE X (A INT)", "QUERY SELECT 1 FROM Y",
                                                     "EXEC UPDATE Z SET A = 1"}));
    }
    {
        Registro r;
        r.filas = true;
        std::string texto = lote;
        long filas = 0;
        oracle::EjecutaLote(texto, filas, r.Conexion());
        EXPECT_EQ(r.pasos, (std::vector<std::string>{"QUERY SELECT 1 FROM T WHERE A IN (SELECT A FROM U)",
                                                     "QUERY SELECT 1 FROM Y", "EXEC DROP TABLE Y",
                                                     "EXEC UPDATE Z SET A = 1"}));
    }
}

TEST(LoteOracle, GuardWithoutItsQueryRaises) {
    Registro r;
    std::string lote = "IF EXISTS DROP TABLE Y";
    long filas = 0;
    try {
        oracle::EjecutaLote(lote, filas, r.Conexion());
        ADD_FAILURE() << "no error";
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.Number(), vb::err::InvalidProcedureCall);
    }
    EXPECT_TRUE(r.pasos.empty());
}

TEST(LoteOracle, FailureLeavesTheRestForAResumedCall) {
    Registro r;
    r.fallaEn = 1;
    std::string lote = "BEGIN TRANSACTION\r\nUPDATE T SET A = 1\r\nDELETE FROM T\r\nCOMMIT TRANSACTION";
    long filas = 10;
    EXPECT_THROW(oracle::EjecutaLote(lote, filas, r.Conexion()), vb::RuntimeError);
    EXPECT_EQ(lote, "DELETE FROM T COMMIT");
    EXPECT_EQ(filas, 12);
    EXPECT_EQ(r.pasos, (std::vector<std::string>{"BEGIN", "EXEC UPDATE T SET A = 1"}));

    oracle::EjecutaLote(lote, filas, r.Conexion());
    EXPECT_EQ(lote, "");
    EXPECT_EQ(filas, 14);
    EXPECT_EQ(r.pasos.back(), "COMMIT");
}

TEST(LoteOracle, BatchWithoutKeywordsRunsNothing) {
    Registro r;
    std::string lote = "SELECT * FROM T\r\nEXEC sp_algo";
    long filas = 0;
    oracle::EjecutaLote(lote, filas, r.Conexion());
    EXPECT_TRUE(r.pasos.empty());
    EXPECT_EQ(lote, "SELECT * FROM T EXEC sp_algo");
}

TEST(LoteOracle, BatchEndingInAnIfReadsNothingPastItsEnd) {
    // 64 bytes: the literal mask fills its storage exactly, so a read past
    // the end leaves the allocation (the sanitizer build reports it).
    for (std::string lote : {std::string("IF "), std::string(61, 'x') + "IF ", std::string(57, 'x') + "IF NOT "}) {
        SCOPED_TRACE(lote);
        EXPECT_FALSE(oracle::SiguientePaso(lote).has_value());
        Registro r;
        long filas = 0;
        oracle::EjecutaLote(lote, filas, r.Conexion());
        EXPECT_TRUE(r.pasos.empty());
    }
}

// The batch on a real connection: rows counted, guards evaluated against
// the data, and the batch's transaction words driving the connection's.
TEST(LoteOracle, RunsOnARealConnection) {
    testing_support::TempDir dir("lote-oracle");
    testing_support::BuildDatabase(dir / "OSTRANA.db", testing_support::DatabaseKind::Main, false);
    std::ofstream(dir / "datasources.ini") << "[LOCAL]\nfolder=" << dir.Path().string() << "\n";
    ado::DataSources::SetPath((dir / "datasources.ini").string());

    ado::Connection cnn;
    cnn.Open("PROVIDER=SQLOLEDB;Server=LOCAL;Database =OSTRANA;UId=u;Pwd=p;");
    std::string lote =
        "CREATE TABLE ZZ_LOTE (A INT, B VARCHAR(20))\r\nGO\r\n"
        "INSERT INTO ZZ_LOTE (A, B) VALUES (1, 'UPDATE x')\r\n"
        "INSERT INTO ZZ_LOTE (A, B) VALUES (2, 'b')\r\n"
        "IF NOT EXISTS (SELECT 1 FROM ZZ_LOTE WHERE A = 1) INSERT INTO ZZ_LOTE (A, B) VALUES (9, 'no')\r\n"
        "IF EXISTS (SELECT 1 FROM ZZ_LOTE WHERE A = 2) DELETE FROM ZZ_LOTE WHERE A = 2\r\n"
        "BEGIN TRANSACTION\r\nINSERT INTO ZZ_LOTE (A, B) VALUES (3, 'c')\r\nROLLBACK TRANSACTION";
    long filas = 5;
    oracle::EjecutaLote(lote, filas, cnn);
    EXPECT_EQ(lote, "");
    EXPECT_EQ(filas, 5 + 1 + 1 + 1 + 1);

    auto rs = cnn.Execute("SELECT A, B FROM ZZ_LOTE ORDER BY A");
    std::vector<std::string> filasLeidas;
    for (; !rs->Eof(); rs->MoveNext())
        filasLeidas.push_back(rs->Fields(0L).Value().toString() + "|" + rs->Fields(1L).Value().toString());
    EXPECT_EQ(filasLeidas, std::vector<std::string>{"1|UPDATE x"});
    ado::DataSources::SetPath("");
}

}  // namespace
