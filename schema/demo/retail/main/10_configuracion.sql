-- The retail variant of the demo's main database (OSTRANA_RETAIL): a shop that
-- buys from its suppliers' lists, keeps the new prices of a list as drafts and
-- rebuilds costs from the supplier list. Its articles and lists are in
-- ../pos/; its price classes:
--   1  the supplier's list price, the origin of the cost
--   2  freight and 3 insurance, per unit: both added to the cost
--   4  the sale price, 5 an offer
--   master run:  cost corrected from price 1 with the supplier's discounts, the
--                sale lists' price 4 kept at their markup over the new cost
--   "1|V" run:   destinations 4 to 8, prices go to V_MA_PRECIOS_BORRADOR
-- Its points of sale and company-group server are databases of its own
-- (POS1_RETAIL, POS2_RETAIL, GRUPO_RETAIL): its runs never reach OSTRANA's.

UPDATE TA_CONFIGURACION SET Valor = 'SI' WHERE Clave IN ('RETAIL', 'PreciosArticulosPorBorrador', 'RespetarMKUP');
UPDATE TA_CONFIGURACION SET Valor = '4' WHERE Clave = 'ClasePrecioVenta';
UPDATE TA_CONFIGURACION SET Valor = '1' WHERE Clave = 'ClasePrecioListaProv';
UPDATE TA_CONFIGURACION SET Valor = 'Lista Proveedor' WHERE Clave = 'NOM_PCLASE1';
UPDATE TA_CONFIGURACION SET Valor = 'Flete' WHERE Clave = 'NOM_PCLASE2';
UPDATE TA_CONFIGURACION SET Valor = 'Seguro' WHERE Clave = 'NOM_PCLASE3';
UPDATE TA_CONFIGURACION SET Valor = 'Venta' WHERE Clave = 'NOM_PCLASE4';

UPDATE V_TA_TPV SET Dbname = Dbname || '_RETAIL';
UPDATE TA_CONFIGURACION SET Valor = 'GRUPO_RETAIL' WHERE Clave = 'GRP_Base';
