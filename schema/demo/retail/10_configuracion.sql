-- The retail variant of the demo's main database (OSTRANA_RETAIL): the same
-- rows as OSTRANA with the settings of a retail installation that keeps the
-- new prices of a list as drafts and rebuilds costs from the supplier list.
--   master run:  cost corrected from price 1 with the supplier's discounts
--   "1|V" run:   destinations 4 to 8, prices go to V_MA_PRECIOS_BORRADOR

UPDATE TA_CONFIGURACION SET Valor = 'SI' WHERE Clave IN ('RETAIL', 'PreciosArticulosPorBorrador', 'RespetarMKUP');
UPDATE TA_CONFIGURACION SET Valor = '4' WHERE Clave = 'ClasePrecioVenta';
UPDATE TA_CONFIGURACION SET Valor = '1' WHERE Clave = 'ClasePrecioListaProv';

-- Supplier discounts on a few articles, one of them inside a discount window.
UPDATE V_MA_ARTICULOS SET Dto1 = 10, Dto2 = 5 WHERE trim(IdArticulo) IN ('1001', '1002', '1003', '1004');
UPDATE V_MA_ARTICULOS SET Dto4 = 8, FhDtoDesde = '2024-01-01 00:00:00', FhDtoHasta = '2099-12-31 23:59:59'
WHERE trim(IdArticulo) = '1004';
UPDATE V_MA_ARTICULOS SET PorcSeguro = 1 WHERE trim(IdArticulo) = '1005';
