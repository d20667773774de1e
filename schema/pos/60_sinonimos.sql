-- Synonyms through which users who are not administrators read the protected
-- tables. Same shape as their tables; what each one hides is the installation's
-- choice: here the synonym of the accounts hides the ledger accounts and the
-- others show every row. They are read-only: writes name the tables themselves.

CREATE VIEW SS_MA_CUENTAS AS
    SELECT * FROM MA_CUENTAS WHERE TipoVista IN ('CL', 'PR');
INSERT INTO ado_view_keys VALUES ('SS_MA_CUENTAS', 'Codigo');

CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
INSERT INTO ado_view_keys VALUES ('SS_V_TA_DEPOSITO', 'IdDeposito');

CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
INSERT INTO ado_view_keys VALUES ('SS_V_TA_FAMILIAS', 'IdFamilia');

CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_CAJAS;
INSERT INTO ado_view_keys VALUES ('SS_V_TA_CAJAS', 'IdCajas');
