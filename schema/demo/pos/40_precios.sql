-- Two sale lists and one purchase list.

INSERT INTO V_MA_PRECIOSCAB (IdLista, TipoLista, Nombre, IdMoneda, Cuenta) VALUES
    ('   1', 'V', 'LISTA MINORISTA', '   1', NULL),
    ('   2', 'V', 'LISTA MAYORISTA', '   1', NULL),
    ('  10', 'C', 'LISTA PROVEEDOR AURORA', '   1', 'PR001');

-- The retail list carries every article at its master prices (with VAT).
INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Nombre, DescripcionArticulo,
        IdArticuloProveedor, Rubro, IdUnidad, IdMoneda, Costo, Precio,
        Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8,
        Utilidad, ConIva, Usuario, DesdeTrigger)
SELECT '   1', 'V', IdArticulo, 'LISTA MINORISTA', Descripcion, CodigoArtProveedor,
       IdRubro, IdUnidad, '   1', Costo, Costo,
       Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8,
       Utilidad, 1, 'ADMIN', 0
FROM V_MA_ARTICULOS
ORDER BY rowid;

-- The wholesale list, every other article, prices without VAT and ten points
-- less markup.
INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Nombre, DescripcionArticulo,
        IdArticuloProveedor, Rubro, IdUnidad, IdMoneda, Costo, Precio,
        Precio1, Precio2, Precio3, Precio4, Utilidad, ConIva, Usuario, DesdeTrigger)
SELECT '   2', 'V', IdArticulo, 'LISTA MAYORISTA', Descripcion, CodigoArtProveedor,
       IdRubro, IdUnidad, '   1', Costo, Costo,
       round(Costo * (1 + (Utilidad - 10) / 100.0), 2),
       round(Costo * (1 + (Utilidad - 10) / 100.0) * 1.05, 2),
       round(Costo * 1.15, 2),
       round(Costo * (1 + (Utilidad - 10) / 100.0) * 0.97, 2),
       Utilidad - 10, 0, 'ADMIN', 0
FROM V_MA_ARTICULOS WHERE rowid % 2 = 0
ORDER BY rowid;

-- The supplier's list of PR001: its price 1 is the supplier's list price,
-- with a standing 5% discount.
INSERT INTO V_MA_PRECIOS (IdLista, TipoLista, IdArticulo, Nombre, DescripcionArticulo,
        IdArticuloProveedor, Rubro, IdUnidad, IdMoneda, Costo, Precio, Precio1,
        Utilidad, ConIva, Dto1, Usuario, DesdeTrigger)
SELECT '  10', 'C', IdArticulo, 'LISTA PROVEEDOR AURORA', Descripcion, CodigoArtProveedor,
       IdRubro, IdUnidad, '   1', Costo, Costo, round(Costo * 1.05, 2),
       0, 0, 5, 'ADMIN', 0
FROM V_MA_ARTICULOS WHERE CuentaProveedor = 'PR001' AND ActualizaCosto = 0
ORDER BY rowid;
