// Connections on real SQLite files: opening, statements, batches,
// transactions, error numbers and schema queries.

#include "AdoFixture.h"

using adotest::ErrorNumberOf;
using adotest::Pad;
using adotest::TempDatabases;

namespace {

// Each test gets a new fixture object, so what one test writes to its database is not there for
// the next. The row counts expected below rely on that.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dbs.Create("OSTRANA");
        // The database has to exist first, because opening a missing one fails instead of creating
        // it.
        cn.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    }
    // Takes the first column of the first row, so it suits queries that yield a row whatever they
    // match, such as COUNT(*).
    long count(const std::string& sql) { return cn.Execute(sql)->Fields(0L).Value().toLong(); }

    // Declared before cn, so it is destroyed after it: the connection is gone before the
    // databases' owner is.
    TempDatabases dbs;
    ado::Connection cn;
};

}  // namespace

TEST_F(ConnectionTest, OpensAndClosesAsTheProgramExpects) {
    EXPECT_EQ(cn.State(), ado::adStateOpen);
    EXPECT_EQ(cn.DefaultDatabase(), "OSTRANA");
    EXPECT_EQ(cn.ConnectionString(), TempDatabases::ConnectionString("SRV", "OSTRANA"));
    EXPECT_EQ(cn.Provider(), "SQLOLEDB");
    // Opening twice is an error and leaves the first connection usable, as the Close that follows
    // shows.
    EXPECT_EQ(ErrorNumberOf([&] { cn.Open(); }), vb::err::ObjectOpen);
    cn.Close();
    EXPECT_EQ(cn.State(), ado::adStateClosed);
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT 1"); }), vb::err::ConnectionInvalid);
    EXPECT_EQ(ErrorNumberOf([&] { cn.Close(); }), vb::err::ObjectClosed);
    ado::Recordset rs;
    // A recordset opened on the closed connection fails with the same number as Execute did.
    EXPECT_EQ(ErrorNumberOf([&] { rs.Open("SELECT 1", cn); }), vb::err::ConnectionInvalid);
    cn.Open();   // the string kept from before
    EXPECT_EQ(cn.State(), ado::adStateOpen);
}

// All three failures raise the same general number, so only the native error tells a missing
// database from an unknown server. "../data/OSTRANA" would lead to the real file if the name were
// simply joined to the folder; it has to be refused like any name that isn't there.
TEST_F(ConnectionTest, AMissingDatabaseOrServerIsAFailedConnection) {
    const struct {
        std::string text;
        long native;
    } rows[] = {
        {TempDatabases::ConnectionString("SRV", "NOEXISTE"), ado::native::CannotOpenDatabase},
        {TempDatabases::ConnectionString("SRV", "../data/OSTRANA"), ado::native::CannotOpenDatabase},
        {TempDatabases::ConnectionString("OTROSERVIDOR", "OSTRANA"), ado::native::ServerNotFound},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        ado::Connection c;
        EXPECT_EQ(ErrorNumberOf([&] { c.Open(r.text); }), vb::err::Unspecified);
        EXPECT_EQ(c.State(), ado::adStateClosed);
        // Stops the test here if there is no error, since the next line reads the first one.
        ASSERT_EQ(c.Errors().Count(), 1);
        EXPECT_EQ(c.Errors()[0].NativeError(), r.native);
    }
    // SQLite by default creates a file that it is asked to open, so a failed Open must be seen to
    // leave nothing behind.
    EXPECT_FALSE(std::filesystem::exists(dbs.Root() / "data" / "NOEXISTE.db"));

    // The database name is matched without regard to case, as the server does.
    ado::Connection c;
    c.Open(TempDatabases::ConnectionString("srv", "ostrana"));
    EXPECT_EQ(c.State(), ado::adStateOpen);
}

TEST_F(ConnectionTest, ExecuteReportsRowsAffectedAndRunsBatches) {
    long n = 0;
    cn.Execute("UPDATE MA_ARTICULOS SET Stock = 1 WHERE IdRubro = '   2'", &n);
    EXPECT_EQ(n, 2);
    cn.Execute("UPDATE V_MA_ARTICULOS SET Stock = 7 WHERE IdArticulo = " + std::string("'") + Pad("A01") + "'", &n);
    EXPECT_EQ(n, 1);   // through the view's trigger
    cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = 'none'", &n);
    EXPECT_EQ(n, 0);

    // The same batch runs twice to take both branches: the first run inserts "Nuevo", the second
    // finds the row and appends "+". Reading "Nuevo+" proves each ran once, and n is 1 from the
    // second run although NOCOUNT is switched around it.
    const std::string upsert =
        "SET NOCOUNT ON\n"
        "IF NOT EXISTS (SELECT * FROM TA_RUBROS WITH(NOLOCK) WHERE Codigo = '   9') "
        "INSERT INTO TA_RUBROS (Codigo, Descripcion) VALUES ('   9', N'Nuevo') "
        "ELSE UPDATE TA_RUBROS SET Descripcion = Descripcion + '+' WHERE Codigo = '   9'\n"
        "SET NOCOUNT OFF";
    cn.Execute(upsert, &n);
    cn.Execute(upsert, &n);
    EXPECT_EQ(n, 1);
    auto rs = cn.Execute("SELECT Descripcion FROM TA_RUBROS WHERE Codigo = '   9'");
    EXPECT_EQ(rs->Fields("descripcion").Value(), vb::Variant("Nuevo+"));

    // A statement that returns no rows still gives a recordset object, but a closed one, so
    // callers can ask for its State.
    auto none = cn.Execute("UPDATE TA_RUBROS SET Descripcion = 'x' WHERE 1 = 0");
    EXPECT_EQ(none->State(), ado::adStateClosed);
}

TEST_F(ConnectionTest, ParametersAreBoundNotSpliced) {
    long n = 0;
    // Put into the statement as text, the quote would end the literal and the DELETE would run.
    // Bound, it is only a value, and all 3 articles are still there afterwards.
    const std::string hostile = "x'; DELETE FROM MA_ARTICULOS; --";
    cn.Execute("UPDATE MA_ARTICULOS SET Descripcion = ? WHERE IdArticulo = ?", {hostile, Pad("A02")}, &n);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_ARTICULOS"), 3);
    // SQLite has no TOP, and its LIMIT stands at the end of a query. The values must still follow
    // the placeholders as written: 1 goes to TOP and 50 to Costo.
    auto rs = cn.Execute("SELECT TOP (?) Descripcion FROM MA_ARTICULOS WHERE Costo > ? ORDER BY Costo",
                         {int32_t(1), vb::Currency::fromLong(50)});
    // -1 is how ADO says that the cursor doesn't know its count, so either answer is accepted.
    EXPECT_EQ(rs->RecordCount() == -1 || rs->RecordCount() == 1, true);
    EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant("Yerba 1kg"));
    // A placeholder left without a value is an error; running it as null would quietly match no
    // rows.
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT * FROM MA_ARTICULOS WHERE Costo > ?"); }), -2147217904);
}

// The same statement shape run row after row with other values (the engine
// compiles it once) still reads and writes each row's own values.
TEST_F(ConnectionTest, StatementsDifferingOnlyInValuesKeepEachRowsValues) {
    const struct {
        const char* id;
        const char* descripcion;
        const char* costo;
        long stock;
    } rows[] = {{"A01", "O''Hara", "12.5", 7}, {"A02", "dos", "3", 0}, {"A03", "tres = ''x'' -- /* [y]", "0.125", 12}};
    // The texts are joined in as they stand, which is why the rows hold them with quotes already
    // doubled. The third also carries comment marks and a bracket that must stay plain text inside
    // the literal.
    for (const auto& r : rows) {
        long n = 0;
        cn.Execute(std::string("UPDATE MA_ARTICULOS SET Descripcion = '") + r.descripcion + "', Costo = " + r.costo +
                       ", Stock = " + std::to_string(r.stock) + " WHERE IdArticulo = '" + Pad(r.id) + "'",
                   &n);
        EXPECT_EQ(n, 1) << r.id;
    }
    // Read back only after every row was written, so a value carried over from one run to the next
    // would show up here.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        auto rs = cn.Execute(std::string("SELECT 'k' + IdArticulo, Descripcion, Costo, Stock FROM MA_ARTICULOS WHERE "
                                         "IdArticulo = '") + Pad(r.id) + "' AND Stock <> -1");
        ASSERT_FALSE(rs->Eof());
        // An unnamed column's name must not depend on the literals in the WHERE clause, so it is
        // compared with that of a statement that has none.
        auto plain = cn.Execute("SELECT 'k' + IdArticulo FROM MA_ARTICULOS");
        EXPECT_EQ(rs->Fields(0L).Name(), plain->Fields(0L).Name());
        EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant("k" + Pad(r.id)));
        std::string d = r.descripcion;
        // Undoes the SQL quoting to get the stored text: "O''Hara" becomes "O'Hara". Searching on
        // from q + 1 steps over the quote that was kept.
        for (size_t q = d.find("''"); q != std::string::npos; q = d.find("''", q + 1)) d.erase(q, 1);
        EXPECT_EQ(rs->Fields(1L).Value(), vb::Variant(d));
        EXPECT_DOUBLE_EQ(rs->Fields(2L).Value().toDouble(), std::stod(r.costo));
        EXPECT_EQ(rs->Fields(3L).Value().toLong(), r.stock);
    }
    // One row by each condition: A03 has Stock 12 and A02 is "dos".
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_ARTICULOS WHERE Stock = 12 OR Descripcion = 'dos'"), 2);
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT * FROM MA_ARTICULOS WHERE NoColumna = 'x'"); }),
              vb::err::SyntaxError);
    // Even if the literal was taken out of the text, the error must still name the column the
    // caller wrote.
    EXPECT_NE(cn.Errors()[0].Description().find("NoColumna"), std::string::npos);
}

// Texts that differ only in their literals share a shape where they compare
// them with "="; a literal read any other way (LIKE, a select list) stays in
// each text as written, run after run.
TEST_F(ConnectionTest, ALiteralKeptInTheStatementIsEachTextsOwn) {
    const struct {
        const char* patron;
        const char* rubro;
        long filas;
    } casos[] = {{"Yerba%", "   1", 1}, {"A%", "   2", 1}, {"%e%", "   2", 1}, {"%e%", "   1", 1}, {"Yerba%", "   2", 0}};
    // The second round meets texts that have all run before, so a statement kept with another
    // text's pattern would give a wrong count. On rubro '   2', for example, "%e%" finds 1 row and
    // "Yerba%" finds 0.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.patron) + "|" + c.rubro);
            EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM MA_ARTICULOS WHERE Descripcion LIKE '") + c.patron +
                            "' AND IdRubro = '" + c.rubro + "'"),
                      c.filas);
            // Here the pattern is the result itself, so a literal mixed up between two texts is
            // seen directly, not just through a count.
            auto rs = cn.Execute(std::string("SELECT '") + c.patron + "' AS P FROM MA_ARTICULOS WHERE IdRubro = '" +
                                 c.rubro + "'");
            ASSERT_FALSE(rs->Eof());
            EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant(std::string(c.patron)));
        }
    }
}

// Bound values and literals mixed in one statement keep their places when
// the literals are taken as values too; many distinct texts in turn (more
// than the engine keeps compiled) still run as written.
TEST_F(ConnectionTest, BoundValuesAndLiteralsKeepTheirPlaces) {
    const struct {
        const char* id;
        const char* descripcion;
        const char* costo;
        long stock;
    } rows[] = {{"A01", "uno", "12.5", 7}, {"A02", "dos ? = 'x'", "3", 0}, {"A03", "tres", "0.125", 12}};
    for (const auto& r : rows) {
        long n = 0;
        // For A01 the values stand in the text as bound "uno", literal 12.5, literal 'u?', bound
        // 7, the literal id and bound -1. Numbering the bound ones apart from the literals would
        // shift them. The "?" inside 'u?' is text and takes no value, and neither does the one in
        // A02's bound description.
        cn.Execute(std::string("UPDATE MA_ARTICULOS SET Descripcion = ?, Costo = ") + r.costo +
                       ", Usuario = 'u?', Stock = ? WHERE IdArticulo = '" + Pad(r.id) + "' AND Orden <> ?",
                   {vb::Variant(std::string(r.descripcion)), vb::Variant(int32_t(r.stock)), vb::Variant(int32_t(-1))},
                   &n);
        EXPECT_EQ(n, 1) << r.id;
    }
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        auto rs = cn.Execute("SELECT Descripcion, Costo, Usuario, Stock FROM MA_ARTICULOS WHERE IdArticulo = ? AND "
                             "Usuario = 'u?'",
                             {vb::Variant(Pad(r.id))});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant(std::string(r.descripcion)));
        EXPECT_DOUBLE_EQ(rs->Fields(1L).Value().toDouble(), std::stod(r.costo));
        EXPECT_EQ(rs->Fields(2L).Value(), vb::Variant("u?"));
        EXPECT_EQ(rs->Fields(3L).Value().toLong(), r.stock);
    }
    // The same texts again take the new bound values, the literals kept.
    for (const auto& r : rows) {
        long n = 0;
        cn.Execute(std::string("UPDATE MA_ARTICULOS SET Descripcion = ?, Costo = ") + r.costo +
                       ", Usuario = 'u?', Stock = ? WHERE IdArticulo = '" + Pad(r.id) + "' AND Orden <> ?",
                   {vb::Variant(std::string(r.descripcion)), vb::Variant(int32_t(r.stock + 100)), vb::Variant(int32_t(-1))},
                   &n);
        EXPECT_EQ(n, 1) << r.id;
        auto rs = cn.Execute("SELECT Stock, Costo FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad(r.id) + "'");
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(0L).Value().toLong(), r.stock + 100) << r.id;
        EXPECT_DOUBLE_EQ(rs->Fields(1L).Value().toDouble(), std::stod(r.costo)) << r.id;
        // Puts the stock back from, say, 107 to 7: the queries below look for Stock = 7 and Stock
        // = 12.
        cn.Execute("UPDATE MA_ARTICULOS SET Stock = ? WHERE IdArticulo = '" + Pad(r.id) + "'",
                   {vb::Variant(int32_t(r.stock))});
    }
    // Too few values for the placeholders is still the server's error, also
    // for a text that ran before with its values.
    EXPECT_FALSE(cn.Execute("SELECT * FROM MA_ARTICULOS WHERE Costo > ? AND Stock = 7", {vb::Variant(int32_t(0))})->Eof());
    // This text ran just before with 0 bound; that value must not linger and stand in for the
    // missing one.
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT * FROM MA_ARTICULOS WHERE Costo > ? AND Stock = 7"); }),
              -2147217904);

    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        // The column order alternates, so a compiled statement or column list reused for the wrong
        // text would put "tres" in the other position. Odd i selects Stock first, which places the
        // description at index 1.
        const std::string columnas = i % 2 ? "Stock, Descripcion" : "Descripcion, Stock";
        auto rs = cn.Execute("SELECT " + columnas + ", " + std::to_string(i) + " AS N FROM MA_ARTICULOS WHERE Stock = ?",
                             {vb::Variant(int32_t(12))});
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(i % 2 ? 1L : 0L).Value(), vb::Variant("tres"));
        EXPECT_EQ(rs->Fields("N").Value().toLong(), i);
    }
}

// Statements that differ only in their texts, run in turn: each keeps its
// own texts, a date next to a date column is read as a date (or refused) in
// every one of them, and a text joined with "+" stays a text.
TEST_F(ConnectionTest, StatementsDifferingOnlyInTextsKeepTheirOwnTexts) {
    const struct {
        const char* id;
        const char* fecha;  // as the operator's statement writes it
        const char* iso;
    } rows[] = {{"A01", "02/01/2024", "2024-01-02 00:00:00"},
                {"A02", "2024-03-05 10:11:12", "2024-03-05 10:11:12"},
                {"A03", "20240229", "2024-02-29 00:00:00"}};
    for (const auto& r : rows) {
        long n = 0;
        // The date is written in a different form in each row, and "02/01/2024" is day first, so
        // it means 2 January. Usuario joins two literals with "+", which must give "u-A01" and not
        // a sum.
        cn.Execute(std::string("UPDATE MA_ARTICULOS SET FhUltimoCosto = '") + r.fecha + "', Usuario = 'u-' + '" + r.id +
                       "' WHERE IdArticulo = '" + Pad(r.id) + "'",
                   &n);
        EXPECT_EQ(n, 1) << r.id;
    }
    for (const auto& r : rows) {
        SCOPED_TRACE(r.id);
        // Looks the row up with the date exactly as it was written, so the comparison must convert
        // it in the same way as the UPDATE did.
        auto rs = cn.Execute(std::string("SELECT Usuario FROM MA_ARTICULOS WHERE IdArticulo = '") + Pad(r.id) +
                             "' AND FhUltimoCosto = '" + r.fecha + "'");
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant(std::string("u-") + r.id));
        // The ISO form finds the same row, which shows that the moment was stored and not the
        // operator's spelling.
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM MA_ARTICULOS WHERE FhUltimoCosto = '") + r.iso + "'"), 1);
    }
    // A text that is no date must fail as a conversion; compared as plain text it would just find
    // nothing and hide the mistake.
    EXPECT_EQ(ErrorNumberOf([&] {
                  cn.Execute("SELECT * FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("A01") +
                             "' AND FhUltimoCosto = 'no es fecha'");
              }),
              ado::err::CantConvertValue);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::DateConversion);
}

// A statement run again after the schema changed is worked out against the
// new schema: "+" joins texts and adds numbers as the columns now are.
TEST_F(ConnectionTest, AStatementRunAgainFollowsTheSchemaChange) {
    cn.Execute("CREATE TABLE T_SUMA (A INT, B INT)");
    cn.Execute("INSERT INTO T_SUMA VALUES (1, 2)");
    // In SQLite "+" only adds and "||" joins, so the statement has to be translated by the column
    // types. With INT columns 1 + 2 is 3; after the table is made again with VARCHAR columns the
    // same text must give "12". A translation kept from the first run would still give 3.
    const std::string suma = "SELECT A + B FROM T_SUMA";
    EXPECT_EQ(cn.Execute(suma)->Fields(0L).Value().toLong(), 3);
    cn.Execute("DROP TABLE T_SUMA");
    cn.Execute("CREATE TABLE T_SUMA (A VARCHAR(5), B VARCHAR(5))");
    cn.Execute("INSERT INTO T_SUMA VALUES ('1', '2')");
    EXPECT_EQ(cn.Execute(suma)->Fields(0L).Value(), vb::Variant("12"));

    // A column another connection adds is among the columns of the next run.
    const std::string todas = "SELECT * FROM T_SUMA";
    EXPECT_EQ(cn.Execute(todas)->Fields().Count(), 2);
    // The change comes from a second connection, so cn can't learn of it from the statements it
    // ran itself.
    ado::Connection otra;
    otra.Open(TempDatabases::ConnectionString("SRV", "OSTRANA"));
    // The existing row takes the default, which is why the new column reads 7 below.
    otra.Execute("ALTER TABLE T_SUMA ADD COLUMN C INT DEFAULT 7");
    auto rs = cn.Execute(todas);
    ASSERT_EQ(rs->Fields().Count(), 3);
    EXPECT_EQ(rs->Fields(2L).Name(), "C");
    EXPECT_EQ(rs->Fields(2L).Value().toLong(), 7);
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack) {
    // BeginTrans returns the nesting level, 1 for the outermost.
    EXPECT_EQ(cn.BeginTrans(), 1);
    // The refused second call must leave the first transaction open, because the DELETE and the
    // rollback that follow belong to it.
    EXPECT_EQ(ErrorNumberOf([&] { cn.BeginTrans(); }), ado::err::TransactionExists);
    cn.Execute("DELETE FROM MA_PRECIOS");
    cn.RollbackTrans();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS"), 3);
    cn.BeginTrans();
    cn.Execute("DELETE FROM MA_PRECIOS WHERE IdLista = '   2'");
    cn.CommitTrans();
    // One of the three prices is in list '   2'; the 2 left are also what the text transactions
    // below start from.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS"), 2);
    EXPECT_EQ(ErrorNumberOf([&] { cn.CommitTrans(); }), ado::err::NoTransaction);

    // Text transactions nest as the server counts them.
    cn.Execute("BEGIN TRAN DELETE FROM MA_PRECIOS BEGIN TRANSACTION COMMIT TRAN");
    cn.Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_PRECIOS"), 2);
    // With nothing open, COMMIT sent as text fails as a statement error, unlike CommitTrans, which
    // has its own number.
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("COMMIT"); }), vb::err::SyntaxError);
}

// Several failures share one ADO number, so the native number is checked as well: duplicate key,
// foreign key and null all count as integrity violations. The code with two blanks added is a
// duplicate because trailing blanks don't count in comparisons. SQLite doesn't enforce a VARCHAR
// length by itself, yet the overlong description must be refused.
TEST_F(ConnectionTest, ErrorsCarryTheServersNumbers) {
    const struct {
        const char* sql;
        long number;
        long native;
    } rows[] = {
        {"INSERT INTO TA_RUBROS VALUES ('   1', 'Otra')", vb::err::IntegrityViolation, ado::native::DuplicateKey},
        {"INSERT INTO TA_RUBROS VALUES ('   1  ', 'Otra')", vb::err::IntegrityViolation, ado::native::DuplicateKey},
        {"INSERT INTO MA_ARTICULOS (IdArticulo, IdRubro) VALUES ('X', '  99')", vb::err::IntegrityViolation,
         ado::native::ForeignKey},
        {"INSERT INTO TA_RUBROS (Codigo) VALUES (NULL)", vb::err::IntegrityViolation, ado::native::NullNotAllowed},
        {"UPDATE TA_RUBROS SET Descripcion = 'una descripción demasiado larga para treinta'", ado::err::DataOverflow,
         ado::native::Truncation},
        {"SELECT * FROM NO_EXISTE", vb::err::MissingObject, ado::native::InvalidObject},
        {"SELECT NoColumna FROM TA_RUBROS", vb::err::SyntaxError, ado::native::InvalidColumn},
        {"SELEC * FROM TA_RUBROS", vb::err::SyntaxError, ado::native::Syntax},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sql);
        EXPECT_EQ(ErrorNumberOf([&] { cn.Execute(r.sql); }), r.number);
        ASSERT_GE(cn.Errors().Count(), 1);
        EXPECT_EQ(cn.Errors()[0].NativeError(), r.native);
        // The number raised to the caller and the one kept in the collection must agree, since a
        // handler may read either.
        EXPECT_EQ(cn.Errors()[0].Number(), r.number);
        EXPECT_EQ(cn.Errors()[0].Source(), "Microsoft OLE DB Provider for SQL Server");
    }
    // The last failure's errors stay after a success until cleared.
    cn.Execute("SELECT 1");
    // The loop failed once per row, yet only the last failure is here: each one replaces the
    // errors of the one before.
    EXPECT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError(), ado::native::Syntax);
    cn.Errors().Clear();
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(ErrorNumberOf([&] { cn.Errors().Item(0); }), ado::err::ItemNotFound);
}

TEST_F(ConnectionTest, TextComparesAsTheServersCollation) {
    // Both the lower case and the two extra trailing blanks are ignored.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_ARTICULOS WHERE IdArticulo = '" + Pad("a01") + "  '"), 1);
    // SQLite's own NOCASE folds ASCII letters only, so matching "É" with "é" needs the fixture's
    // collation.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TA_RUBROS WHERE Descripcion = 'ALMACÉN'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TA_RUBROS WHERE Descripcion = 'Almacen'"), 0);   // accents count
    auto rs = cn.Execute("SELECT Descripcion FROM TA_RUBROS ORDER BY Descripcion DESC");
    EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant("Bebidas"));
}

TEST_F(ConnectionTest, SchemaListsTablesViewsAndColumnTypes) {
    auto tables = cn.OpenSchema(ado::adSchemaTables);
    std::map<std::string, std::string> types;
    // Gathered by name first, so the checks don't depend on the order in which the schema rows
    // arrive.
    for (; !tables->Eof(); tables->MoveNext())
        types[tables->Fields("TABLE_NAME").Value().toString()] = tables->Fields("TABLE_TYPE").Value().toString();
    EXPECT_EQ(types["MA_ARTICULOS"], "TABLE");
    EXPECT_EQ(types["V_MA_ARTICULOS"], "VIEW");

    // Restrictions go by position: database, schema, table name. An empty Variant leaves its place
    // open, and the name matches without regard to case.
    auto only = cn.OpenSchema(ado::adSchemaTables, {vb::Variant(), vb::Variant(), "v_ma_articulos"});
    EXPECT_EQ(only->RecordCount(), 1);

    auto columns = cn.OpenSchema(ado::adSchemaColumns, {"OSTRANA", vb::Variant(), "MA_ARTICULOS"});
    std::map<std::string, std::pair<long, vb::Variant>> seen;
    // Keeps type and length together per column; the length stays a Variant because it can be
    // null, as Costo shows.
    for (; !columns->Eof(); columns->MoveNext())
        seen[columns->Fields("COLUMN_NAME").Value().toString()] = {columns->Fields("DATA_TYPE").Value().toLong(),
                                                                   columns->Fields("CHARACTER_MAXIMUM_LENGTH").Value()};
    EXPECT_EQ(seen["IdArticulo"].first, ado::adVarChar);
    EXPECT_EQ(seen["IdArticulo"].second.toLong(), 25);
    EXPECT_EQ(seen["IdRubro"].first, ado::adChar);
    EXPECT_EQ(seen["Costo"].first, ado::adCurrency);
    EXPECT_TRUE(seen["Costo"].second.isNull());
    EXPECT_EQ(seen["FhUltimoCosto"].first, ado::adDBTimeStamp);
    EXPECT_EQ(seen["Suspendido"].first, ado::adBoolean);
    EXPECT_EQ(seen["Orden"].first, ado::adSmallInt);
    // Another database's name yields an empty result, not an error.
    EXPECT_EQ(cn.OpenSchema(ado::adSchemaColumns, {"OTRA", vb::Variant(), "MA_ARTICULOS"})->RecordCount(), 0);
}

TEST_F(ConnectionTest, OtherDatabasesOfTheServerAreReachable) {
    // Created after cn was opened, so the connection has to find it when a statement names it.
    dbs.Create("ESTADISTICAS", "CREATE TABLE TA_CONFIGURACION (Clave VARCHAR(20) COLLATE CI_AS, Valor VARCHAR(20));"
                               "INSERT INTO TA_CONFIGURACION VALUES ('TimeOut', '60');");
    // Both the database name and 'TIMEOUT' differ in case from what is stored and must still
    // match.
    auto rs = cn.Execute("SELECT Valor FROM Estadisticas.dbo.TA_CONFIGURACION WHERE Clave = 'TIMEOUT'");
    EXPECT_EQ(rs->Fields(0L).Value(), vb::Variant("60"));
    EXPECT_EQ(ErrorNumberOf([&] { cn.Execute("SELECT * FROM Nada.dbo.T"); }), vb::err::MissingObject);

    // From here unqualified names belong to the other database. The name reads back as the
    // database is spelled, not as it was asked for.
    cn.SetDefaultDatabase("estadisticas");
    EXPECT_EQ(cn.DefaultDatabase(), "ESTADISTICAS");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TA_CONFIGURACION"), 1);
    EXPECT_EQ(ErrorNumberOf([&] { cn.SetDefaultDatabase("NOEXISTE"); }), vb::err::Unspecified);
    // A failed switch must leave the former default in force.
    EXPECT_EQ(cn.DefaultDatabase(), "ESTADISTICAS");
}

TEST_F(ConnectionTest, JetStringsOpenTheFileTheyName) {
    ado::Connection jet;
    // A Jet string names the file itself, so the full path is given and no server is involved.
    std::string path = (dbs.Root() / "data" / "OSTRANA.db").string();
    jet.Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =" + path + ";User Id=admin;Password=;");
    EXPECT_EQ(jet.Execute("SELECT COUNT(*) FROM TA_RUBROS")->Fields(0L).Value().toLong(), 2);
    ado::Connection missing;
    EXPECT_EQ(ErrorNumberOf([&] { missing.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/no/such.mdb;"); }),
              vb::err::Unspecified);
    EXPECT_EQ(missing.Errors()[0].SQLState(), "3024");
}

TEST_F(ConnectionTest, ReportsTheDialectFromTheProviderAndTheMapOnly) {
    // The map of the fixture: SRV is a folder, SRVODBC an ODBC SQLite driver.
    using ado::SqlDialect;
    const struct {
        const char* text;
        SqlDialect dialect;
    } cases[] = {
        {"Provider=SQLOLEDB;Server=SRV;Database=OSTRANA", SqlDialect::Sqlite},
        {"Provider=SQLOLEDB;Server=SRVODBC;Database=OSTRANA", SqlDialect::Sqlite},
        {"Provider=SQLOLEDB;Server=NOT_MAPPED;Database=OSTRANA", SqlDialect::SqlServer},
        {"Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=a;Password=b", SqlDialect::Oracle},
        {"Provider=MSDAORA;Data Source=SRV", SqlDialect::Oracle},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x/oracle.mdb", SqlDialect::Sqlite},
        // The word in a password, user, server or database name decides nothing.
        {"Provider=SQLOLEDB;Server=SRV;Database=ORACLE_HIST;UId=oracle;Pwd=MyOracle1", SqlDialect::Sqlite},
        {"Provider=SQLOLEDB;Server=ORACLE;Database=X;Pwd={oracle;Provider=OraOLEDB}", SqlDialect::SqlServer},
    };
    // DialectOf needs only the text and opens nothing, so even servers that don't exist can be
    // asked about. The braces keep "Provider=OraOLEDB" inside the password, where it must not
    // replace the real provider.
    for (const auto& c : cases) EXPECT_EQ(ado::Connection::DialectOf(c.text), c.dialect) << c.text;

    EXPECT_EQ(cn.Dialect(), SqlDialect::Sqlite);
    EXPECT_FALSE(ado::IsOracle(cn));
    ado::Connection closed;
    // A connection that was never opened answers from its string.
    closed.SetConnectionString("Provider=OraOLEDB.Oracle.1;Data Source=ORCL");
    EXPECT_TRUE(ado::IsOracle(closed));

    // Appending keeps the fixture's sections. The map has been read by now, so the new section is
    // found only if the changed file is read again. Its dialect outweighs the SQLOLEDB provider in
    // the string.
    std::ofstream(dbs.Root() / "datasources.ini", std::ios::app) << "[ORAODBC]\nodbc_dsn=Ora\ndialect=oracle\n";
    EXPECT_EQ(ado::Connection::DialectOf("Provider=SQLOLEDB;Server=ORAODBC;Database=X"), SqlDialect::Oracle);
}

// Day 6 and month 3 could be swapped without making an invalid date, so a form that depends on the
// language would go wrong unnoticed. SQL Server reads eight digits without separators the same way
// under every date setting, and the single-digit hour, minute and second show the zero padding.
TEST(DateLiteralTest, EachDialectGetsALiteralItReadsWhateverTheLanguage) {
    const auto d = vb::DateTime::fromParts(2024, 3, 6, 9, 5, 7);
    EXPECT_EQ(ado::DateLiteral(ado::SqlDialect::SqlServer, d), "'20240306 09:05:07'");
    EXPECT_EQ(ado::DateLiteral(ado::SqlDialect::Oracle, d), "TO_DATE('20240306090507','YYYYMMDDHH24MISS')");
    EXPECT_EQ(ado::DateLiteral(ado::SqlDialect::Sqlite, d), "'2024-03-06 09:05:07'");
}

TEST_F(ConnectionTest, ATextLiteralReadsBackAsTheTextItHolds) {
    // The text "''" is two quote characters, not an empty literal, and must come back as two. The
    // last but one would end its literal early if its quote were not doubled.
    for (const char* text : {"", "O'Brien", "''", "a'; DROP TABLE MA_ARTICULOS; --", "ñandú"}) {
        EXPECT_EQ(vb::TextOf(cn.Execute("SELECT " + ado::TextLiteral(text))->Fields(0L).Value()), text);
    }
}

TEST_F(ConnectionTest, TheSqliteDateLiteralComparesWithDateColumns) {
    const auto d = vb::DateTime::fromParts(2024, 3, 1, 10, 30, 0);
    // Equality down to the second: the literal must have the form in which the date column is
    // stored, or the one article with this moment would not be found.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MA_ARTICULOS WHERE FhUltimoCosto = " + ado::DateLiteral(cn, d)), 1);
}
