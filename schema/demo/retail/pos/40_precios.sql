-- The sale lists at the retail master's prices: each row carries the master's
-- cost, supplier's price, freight and insurance; the retail list sells with
-- VAT (ConIva) at the master's markup, with the offers; the wholesale list
-- sells without VAT at ten points less markup. The purchase list stays.

UPDATE V_MA_PRECIOS SET
    Costo = a.Costo, Precio = a.Costo,
    Precio1 = a.Precio1, Precio2 = a.Precio2, Precio3 = a.Precio3,
    Precio4 = round(a.Costo * (1 + V_MA_PRECIOS.Utilidad / 100.0)
                    * CASE WHEN V_MA_PRECIOS.ConIva = 0 OR a.Exento = 1 THEN 1
                           ELSE 1 + CASE WHEN a.TasaIVA = 0 THEN 21 ELSE a.TasaIVA END / 100.0 END, 2),
    Precio5 = CASE WHEN V_MA_PRECIOS.IdLista = '   1' THEN
                  round(a.Precio5 * CASE WHEN a.Exento = 1 THEN 1
                                         ELSE 1 + CASE WHEN a.TasaIVA = 0 THEN 21 ELSE a.TasaIVA END / 100.0 END, 2)
              ELSE 0 END,
    Precio6 = 0, Precio7 = 0, Precio8 = 0
FROM V_MA_ARTICULOS a
WHERE a.IdArticulo = V_MA_PRECIOS.IdArticulo AND V_MA_PRECIOS.TipoLista = 'V';
