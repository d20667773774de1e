-- Point-of-sale database: the tables that the replication copies from the main
-- database (articles, prices, accounts, code tables, settings, users). The main
-- database loads this folder first and adds its own tables on top.
--
-- Conventions of every schema folder:
-- * Text columns carry COLLATE CI_AS: equal when they differ only in letter
--   case or in trailing blanks, as the suite's server compares them. The
--   collation is registered by the program's SQLite provider and by the test
--   fixtures; the plain sqlite3 shell cannot open these files without it.
-- * Declared types follow the server's: VARCHAR(n) and CHAR(n) (length limits),
--   MONEY (amounts, four decimals), FLOAT (percentages, rates, quantities),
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
