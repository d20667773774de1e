-- Lookups by code compare the trimmed column (LTRIM(RTRIM(col)) = value):
-- without an index on that expression every lookup reads the whole table.
CREATE INDEX IX_V_MA_ARTICULOS_IdArticuloRecortado ON V_MA_ARTICULOS (LTRIM(RTRIM(IdArticulo)) COLLATE CI_AS);
