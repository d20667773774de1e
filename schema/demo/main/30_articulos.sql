-- Labour of the composed articles, equivalent articles and stock.

INSERT INTO V_MA_INSUMOSTAREAS (IdArticulo, IdTarea, Minutos, Segundos) VALUES
    (printf('%25d', 9001), '   2', 5, 0),
    (printf('%25d', 9002), '   1', 15, 30),
    (printf('%25d', 9003), '   2', 10, 0);

-- Colas of different brands replace each other.
INSERT INTO b_articulos_equivalencias (IdArticulo1, IdArticulo2) VALUES
    (printf('%25d', 1012), printf('%25d', 1036)),
    (printf('%25d', 1012), printf('%25d', 1060)),
    (printf('%25d', 1013), printf('%25d', 1037));

-- The opening inventory: most articles in the central deposit, every fourth
-- in the northern one, every seventh without stock.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, Cantidad,
        IdDeposito, Fecha, CuentaProveedor, Revisado)
SELECT 'AJ', 'INV-0001', 0, rowid, IdArticulo, (rowid * 13) % 60,
       CASE WHEN rowid % 4 = 0 THEN '   2' ELSE '   1' END,
       '2024-01-02 08:00:00', CuentaProveedor, 1
FROM V_MA_ARTICULOS WHERE rowid % 7 <> 0 AND ActualizaCosto = 0
ORDER BY rowid;
