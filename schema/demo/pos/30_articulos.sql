-- Three hundred articles across families, rubros, brands and suppliers,
-- generated deterministically: ids 1001 to 1270 right-aligned to 25
-- characters, then the alphanumeric ids EXT-001 to EXT-030 (right-aligned as
-- well). Every 23rd article is suspended. Sale prices include VAT (21 or 10.5;
-- none for the exempt notebooks): Precio1 list, Precio2 card (+10%), Precio3
-- wholesale, Precio4 cash (-5%), Precio5 offer on every 9th article.

INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, DescripAbrev, CodigoBarra,
        CodigoBarraDUN, UD_TTE, CodigoBarra1, UMCB1, CodigoArtProveedor, CuentaProveedor,
        IdUnidad, UD_CPRA, UD_STOCK, IdRubro, IdTipo, IdFamilia, Moneda, Costo,
        Precio1, Precio2, Precio3, Precio4, Precio5, Precio6, Precio7, Precio8,
        Utilidad, TasaIVA, Exento, Dto1, PuntoPedido, Suspendido, Pesable, EnComodato,
        ActualizaCosto, FhAlta, FhUltimoCosto, Usuario, DesdeTrigger)
WITH RECURSIVE
seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < 300),
tipos(t, nombre, familia, rubro, unidad, base, iva, pesable, exento) AS (VALUES
    (1, 'ARROZ', '0101', '   1', '  UD', 850, 10.5, 0, 0),
    (2, 'FIDEOS', '0101', '   1', '  UD', 620, 10.5, 0, 0),
    (3, 'AZUCAR', '0101', '   1', '  UD', 900, 10.5, 0, 0),
    (4, 'YERBA MATE', '0101', '   1', '  UD', 2300, 21, 0, 0),
    (5, 'HARINA', '0101', '   1', '  UD', 540, 10.5, 0, 0),
    (6, 'ACEITE GIRASOL', '0101', '   1', '  UD', 1850, 21, 0, 0),
    (7, 'GALLETITAS', '0101', '   1', '  UD', 700, 21, 0, 0),
    (8, 'QUESO CREMOSO', '0102', '   5', '  KG', 6200, 21, 1, 0),
    (9, 'JAMON COCIDO', '0102', '   5', '  KG', 8900, 21, 1, 0),
    (10, 'PAN FRANCES', '0102', '   6', '  KG', 1500, 10.5, 1, 0),
    (11, 'LECHE', '0102', '   1', '  LT', 780, 10.5, 0, 0),
    (12, 'GASEOSA COLA', '0202', '   2', '  UD', 1100, 21, 0, 0),
    (13, 'AGUA MINERAL', '0202', '   2', '  UD', 480, 21, 0, 0),
    (14, 'JUGO NARANJA', '0202', '   2', '  UD', 650, 21, 0, 0),
    (15, 'VINO TINTO', '0201', '   2', '  UD', 2600, 21, 0, 0),
    (16, 'CERVEZA', '0201', '   2', '  UD', 1300, 21, 0, 0),
    (17, 'DETERGENTE', '0301', '   3', '  UD', 950, 21, 0, 0),
    (18, 'LAVANDINA', '0301', '   3', '  UD', 520, 21, 0, 0),
    (19, 'ESPONJA', '0301', '   3', '  UD', 300, 21, 0, 0),
    (20, 'VASO VIDRIO', '0302', '   7', '  UD', 1200, 21, 0, 0),
    (21, 'SHAMPOO', '04', '   4', '  UD', 1700, 21, 0, 0),
    (22, 'JABON TOCADOR', '04', '   4', '  UD', 450, 21, 0, 0),
    (23, 'CUADERNO', '05', '   8', '  UD', 900, 21, 0, 1),
    (24, 'LAPICERA', '05', '   8', '  UD', 350, 21, 0, 0)),
marcas(m, marca) AS (VALUES
    (1, 'AURORA'), (2, 'BRISA'), (3, 'CUMBRE'), (4, 'DELTA'), (5, 'ESTRELLA'),
    (6, 'FARO'), (7, 'GAVIOTA'), (8, 'HORIZONTE'), (9, 'IRIS'), (10, 'JAGUAR')),
pres(v, texto) AS (VALUES
    (0, 'CLASICO'), (1, 'LIGHT'), (2, 'PREMIUM'), (3, 'ECONOMICO'), (4, 'FAMILIAR'),
    (5, 'X 6'), (6, 'X 12'), (7, 'CHICO'), (8, 'GRANDE'), (9, 'ORIGINAL'),
    (10, 'INTENSO'), (11, 'SUAVE'), (12, 'NATURAL')),
art AS (
    SELECT s.i, tp.*, p.texto, mk.m, mk.marca,
           CASE WHEN s.i <= 270 THEN printf('%25d', 1000 + s.i)
                ELSE printf('%25s', printf('EXT-%03d', s.i - 270)) END AS id,
           '7790' || printf('%03d', mk.m) || printf('%05d', s.i) AS ean12,
           round(tp.base * (0.8 + ((s.i * 37) % 41) / 100.0) + (s.i % 7) * 0.13, 2) AS costo,
           30 + (s.i % 5) * 5 AS markup,
           CASE WHEN tp.exento = 1 THEN 1.0 ELSE 1 + tp.iva / 100.0 END AS factor
    FROM seq s
    JOIN tipos tp ON tp.t = ((s.i - 1) % 24) + 1
    JOIN pres p ON p.v = (s.i - 1) / 24
    JOIN marcas mk ON mk.m = ((s.i * 7) % 10) + 1),
ean AS (
    SELECT art.*, ean12 || ((10 - (
             substr(ean12, 1, 1) + 3 * substr(ean12, 2, 1) + substr(ean12, 3, 1)
           + 3 * substr(ean12, 4, 1) + substr(ean12, 5, 1) + 3 * substr(ean12, 6, 1)
           + substr(ean12, 7, 1) + 3 * substr(ean12, 8, 1) + substr(ean12, 9, 1)
           + 3 * substr(ean12, 10, 1) + substr(ean12, 11, 1) + 3 * substr(ean12, 12, 1)
           ) % 10) % 10) AS ean13,
           round(costo * (1 + markup / 100.0) * factor, 2) AS precio1
    FROM art)
SELECT id, nombre || ' ' || marca || ' ' || texto, substr(nombre || ' ' || marca, 1, 30),
       printf('%25s', ean13),
       CASE WHEN i % 10 = 1 THEN printf('%25s', '1' || ean13) END,
       CASE WHEN i % 10 = 1 THEN '  CJ' END,
       CASE WHEN i % 15 = 2 THEN printf('%25s', '2' || substr(ean13, 2)) END,
       CASE WHEN i % 15 = 2 THEN unidad END,
       printf('%25s', printf('P%05d', i)), 'PR00' || (((m - 1) % 5) + 1),
       unidad, unidad, unidad, rubro, printf('%4d', m), familia, '   1', costo,
       precio1, round(precio1 * 1.10, 2), round(costo * 1.20 * factor, 2),
       round(precio1 * 0.95, 2), CASE WHEN i % 9 = 0 THEN round(precio1 * 0.90, 2) ELSE 0 END,
       0, 0, 0,
       markup, iva, exento, CASE WHEN i % 25 = 0 THEN 10 ELSE 0 END, 10 + (i % 20),
       CASE WHEN i % 23 = 0 THEN 1 ELSE 0 END, pesable, 0, 0,
       datetime('2023-01-01', '+' || i || ' days', '+9 hours'), '2024-06-01 10:00:00',
       'ADMIN', 0
FROM ean
ORDER BY i;

-- Composed articles, costed from their recipes (9003 is built from 9001, and
-- 9004 from 9003: a chain of three levels).
INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, DescripAbrev, IdUnidad, IdRubro,
        IdTipo, IdFamilia, CuentaProveedor, Utilidad, TasaIVA, ActualizaCosto,
        FhAlta, FhUltimoCosto, Usuario)
VALUES
    (printf('%25d', 9001), 'CANASTA DESAYUNO', 'CANASTA DESAYUNO', '  UD', '   1', '   1', '01', 'PR001', 40, 21, 1, '2024-02-01 09:00:00', '2024-06-01 10:00:00', 'ADMIN'),
    (printf('%25d', 9002), 'PICADA ESPECIAL', 'PICADA ESPECIAL', '  UD', '   5', '   1', '0102', 'PR001', 40, 21, 1, '2024-02-01 09:00:00', '2024-06-01 10:00:00', 'ADMIN'),
    (printf('%25d', 9003), 'REGALO EMPRESARIAL', 'REGALO EMPRESARIAL', '  UD', '   1', '   1', '01', 'PR001', 40, 21, 1, '2024-02-01 09:00:00', '2024-06-01 10:00:00', 'ADMIN'),
    (printf('%25d', 9004), 'LOTE 10 REGALOS EMPRESARIALES', 'LOTE 10 REGALOS', '  UD', '   1', '   1', '01', 'PR001', 40, 21, 1, '2024-02-01 09:00:00', '2024-06-01 10:00:00', 'ADMIN');

INSERT INTO V_MA_INSUMOS (IdArticulo, IdArticuloInsumo, Cantidad, IdUnidadInsumo) VALUES
    (printf('%25d', 9001), printf('%25d', 1004), 1, '  UD'),
    (printf('%25d', 9001), printf('%25d', 1003), 1, '  UD'),
    (printf('%25d', 9001), printf('%25d', 1007), 2, '  UD'),
    (printf('%25d', 9001), printf('%25d', 1011), 2, '  LT'),
    (printf('%25d', 9002), printf('%25d', 1008), 250, '  GR'),
    (printf('%25d', 9002), printf('%25d', 1009), 200, '  GR'),
    (printf('%25d', 9002), printf('%25d', 1010), 0.5, '  KG'),
    (printf('%25d', 9003), printf('%25d', 9001), 1, '  UD'),
    (printf('%25d', 9003), printf('%25d', 1015), 2, '  UD'),
    (printf('%25d', 9004), printf('%25d', 9003), 10, '  UD');

-- One kilogram is a thousand grams, one litre a thousand millilitres.
INSERT INTO S_TA_EQUIV (IdArticulo, IdUnidad, IdUnidad_Equiv, Coeficiente) VALUES
    (printf('%25d', 1008), '  KG', '  GR', 1000),
    (printf('%25d', 1009), '  KG', '  GR', 1000),
    (printf('%25d', 1011), '  LT', '  ML', 1000);

-- Costs of the composed articles, level by level: the sum of their components
-- at the components' own units (grams through the equivalences above).
UPDATE V_MA_ARTICULOS SET Costo = (
    SELECT round(sum(c.Costo * i.Cantidad / COALESCE(e.Coeficiente, 1)), 2)
    FROM V_MA_INSUMOS i
    JOIN V_MA_ARTICULOS c ON c.IdArticulo = i.IdArticuloInsumo
    LEFT JOIN S_TA_EQUIV e ON e.IdArticulo = i.IdArticuloInsumo
         AND e.IdUnidad = c.IdUnidad AND e.IdUnidad_Equiv = i.IdUnidadInsumo
    WHERE i.IdArticulo = V_MA_ARTICULOS.IdArticulo)
WHERE IdArticulo IN (printf('%25d', 9001), printf('%25d', 9002));
UPDATE V_MA_ARTICULOS SET Costo = (
    SELECT round(sum(c.Costo * i.Cantidad), 2) FROM V_MA_INSUMOS i
    JOIN V_MA_ARTICULOS c ON c.IdArticulo = i.IdArticuloInsumo
    WHERE i.IdArticulo = V_MA_ARTICULOS.IdArticulo)
WHERE IdArticulo = printf('%25d', 9003);
UPDATE V_MA_ARTICULOS SET Costo = (
    SELECT round(sum(c.Costo * i.Cantidad), 2) FROM V_MA_INSUMOS i
    JOIN V_MA_ARTICULOS c ON c.IdArticulo = i.IdArticuloInsumo
    WHERE i.IdArticulo = V_MA_ARTICULOS.IdArticulo)
WHERE IdArticulo = printf('%25d', 9004);
UPDATE V_MA_ARTICULOS SET
    Precio1 = round(Costo * 1.40 * 1.21, 2),
    Precio2 = round(Costo * 1.40 * 1.21 * 1.10, 2),
    Precio3 = round(Costo * 1.20 * 1.21, 2),
    Precio4 = round(Costo * 1.40 * 1.21 * 0.95, 2)
WHERE ActualizaCosto = 1;

INSERT INTO V_MA_ARTCATREL (IdArticulo, IdCategoria)
    SELECT IdArticulo, '   1' FROM V_MA_ARTICULOS WHERE Precio5 > 0
    UNION ALL
    SELECT IdArticulo, '   2' FROM V_MA_ARTICULOS WHERE trim(IdArticulo) LIKE 'EXT-%';
