-- The articles of the retail demo (OSTRANA_RETAIL, its points of sale and its
-- group server): the OSTRANA demo's articles at the same costs, with the
-- prices of a retail shop, all without VAT:
--   Precio1  the supplier's list price: the cost before the supplier's
--            discounts, freight and insurance (Dto1 10 and Dto2 5 on 1001 to
--            1004, and Dto4 8 inside its window on 1004; Dto1 10 on every
--            25th article)
--   Precio2  freight: 2% of the cost on beverages, nothing elsewhere
--   Precio3  insurance: PorcSeguro 1 on 1005, nothing elsewhere
--   Precio4  the sale price, Utilidad per cent over the cost
--   Precio5  the offer of every 9th article, 10% below the sale price
-- So the cost correction, run on these rows, gives back the stored cost (to
-- the cent). A composed article's list price is the cost of its recipe.

UPDATE V_MA_ARTICULOS SET Dto1 = 10, Dto2 = 5 WHERE trim(IdArticulo) IN ('1001', '1002', '1003', '1004');
UPDATE V_MA_ARTICULOS SET Dto4 = 8, FhDtoDesde = '2024-01-01 00:00:00', FhDtoHasta = '2099-12-31 23:59:59'
WHERE trim(IdArticulo) = '1004';
UPDATE V_MA_ARTICULOS SET PorcSeguro = 1 WHERE trim(IdArticulo) = '1005';

UPDATE V_MA_ARTICULOS SET
    Precio2 = CASE WHEN IdRubro = '   2' AND ActualizaCosto = 0 THEN round(Costo * 0.02, 2) ELSE 0 END;
UPDATE V_MA_ARTICULOS SET
    Precio3 = round((Costo - Precio2) * PorcSeguro / (100 + PorcSeguro), 2);
UPDATE V_MA_ARTICULOS SET
    Precio1 = round((Costo - Precio2 - Precio3)
                    / ((1 - coalesce(Dto1, 0) / 100.0) * (1 - coalesce(Dto2, 0) / 100.0)
                       * CASE WHEN FhDtoDesde IS NULL THEN 1 ELSE 1 - coalesce(Dto4, 0) / 100.0 END), 2),
    Precio4 = round(Costo * (1 + Utilidad / 100.0), 2),
    Precio5 = CASE WHEN Precio5 > 0 THEN round(Costo * (1 + Utilidad / 100.0) * 0.90, 2) ELSE 0 END,
    Precio6 = 0, Precio7 = 0, Precio8 = 0;
