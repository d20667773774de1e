-- Point-of-sale database: the tables that the replication copies from the main
-- database (articles, prices, accounts, code tables, settings, users). The main
-- database loads this folder first and adds its own tables on top.
--
-- Conventions of every schema folder:
-- * Text columns carry COLLATE CI_AS: equal when they differ only in letter
--   case or in trailing blanks, as the suite's server compares them. Its one
--   implementation is the database layer's (ado/Collation.h): the provider
--   and the test fixtures register it, ODBC connections and the sqlite3
--   shell load it as the module var_sqlite_ci (see README.md). Indexes are
--   ordered by it, so a file must never be written under another CI_AS.
-- * Declared types follow the server's: VARCHAR(n) and CHAR(n) (length limits,
--   each enforced by CHECK (length(col) <= n), which the provider reports as
--   "String or binary data would be truncated."; scripts/add_length_checks.py
--   adds the CHECK to new columns), MONEY (amounts, four decimals), FLOAT
--   (percentages, rates, quantities; never REAL, which reads as single precision),
--   DATETIME (text 'YYYY-MM-DD HH:MM:SS'), BIT (0/1), INT, SMALLINT, INTEGER
--   (row numbers given by the database), TEXT (long text), IMAGE (pictures).
-- * Codes: article ids and barcodes are right-aligned to 25 characters with
--   leading blanks; list, rubro, brand, unit, business-unit, till, deposit and
--   currency codes to 4 characters. Family codes are two digits per level,
--   left-aligned ('01', '0101'). Account codes are stored as typed.
-- * A view that the program writes through has INSTEAD OF triggers; every view
--   names its key columns in ado_view_keys so that the provider can address
--   one row of it.

CREATE TABLE ado_view_keys (
    view_name   TEXT PRIMARY KEY COLLATE CI_AS,
    key_columns TEXT NOT NULL COLLATE CI_AS  -- comma-separated, no blanks
);
