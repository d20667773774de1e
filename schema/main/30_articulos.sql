-- Labour of composed articles, equivalent articles, stock and quotations.

-- Time one unit of a composed article takes of each task.
CREATE TABLE V_MA_INSUMOSTAREAS (
    IdArticulo VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    IdTarea    CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdTarea) <= 4),
    Minutos    FLOAT DEFAULT 0,
    Segundos   INT DEFAULT 0,
    PRIMARY KEY (IdArticulo, IdTarea)
);

-- Pairs of articles that can replace each other, both ways.
CREATE TABLE b_articulos_equivalencias (
    IdArticulo1 VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo1) <= 25),
    IdArticulo2 VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo2) <= 25),
    PRIMARY KEY (IdArticulo1, IdArticulo2)
);

-- Stock movements; stock is their sum. TC is stored without padding here.
CREATE TABLE V_MV_STOCK (
    TC                   CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante        VARCHAR(20) NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdComplemento        INT         NOT NULL DEFAULT 0,
    Secuencia            INT         NOT NULL DEFAULT 1,
    IdArticulo           VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Cantidad             FLOAT DEFAULT 0,
    IdDeposito           CHAR(4)     COLLATE CI_AS CHECK (length(IdDeposito) <= 4),
    Fecha                DATETIME,
    CuentaProveedor      VARCHAR(15) COLLATE CI_AS CHECK (length(CuentaProveedor) <= 15),
    IdViaje              VARCHAR(10) COLLATE CI_AS CHECK (length(IdViaje) <= 10),
    Revisado             BIT DEFAULT 0,
    TC_Origen            CHAR(4)     COLLATE CI_AS CHECK (length(TC_Origen) <= 4),
    IdComprobante_Origen VARCHAR(20) COLLATE CI_AS CHECK (length(IdComprobante_Origen) <= 20),
    PRIMARY KEY (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo)
);
CREATE INDEX IX_V_MV_STOCK_Articulo ON V_MV_STOCK (IdArticulo);

CREATE VIEW Stk_Stock_UDKG AS
    SELECT IdArticulo, SUM(Cantidad) AS CantidadUD
    FROM V_MV_STOCK GROUP BY IdArticulo;
INSERT INTO ado_view_keys VALUES ('Stk_Stock_UDKG', 'IdArticulo');

-- Articles with their stock in each deposit (one row without deposit when
-- the article has no movement).
CREATE VIEW STK_MA_ARTICULOS AS
    SELECT a.*, s.IdDeposito AS Deposito, COALESCE(s.Stock, 0) AS Stock
    FROM V_MA_ARTICULOS a
    LEFT JOIN (SELECT IdArticulo, IdDeposito, SUM(Cantidad) AS Stock
               FROM V_MV_STOCK GROUP BY IdArticulo, IdDeposito) s
           ON s.IdArticulo = a.IdArticulo;
INSERT INTO ado_view_keys VALUES ('STK_MA_ARTICULOS', 'IdArticulo,Deposito');

-- Articles with the descriptions of their rubro and brand.
CREATE VIEW VT_RubroTipoArtDesc AS
    SELECT a.IdArticulo, a.Descripcion, a.IdRubro, r.Descripcion AS DescrRubro,
           a.IdTipo, t.Descripcion AS DescrTipo, a.Precio1
    FROM V_MA_ARTICULOS a
    LEFT JOIN V_TA_RUBROS r ON r.IdRubro = a.IdRubro
    LEFT JOIN V_TA_TIPOARTICULO t ON t.IdTipo = a.IdTipo;
INSERT INTO ado_view_keys VALUES ('VT_RubroTipoArtDesc', 'IdArticulo');

-- Quotations of made-to-measure products built from up to ten component
-- articles; IdArticulo is the product's own article.
CREATE TABLE v_mv_cotizar (
    IdCotizacion       INTEGER PRIMARY KEY,
    IdArticulo         VARCHAR(25) COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Cot_fecha          DATETIME,
    cot_lista          CHAR(4)     COLLATE CI_AS CHECK (length(cot_lista) <= 4),
    Cot_Ancho          FLOAT DEFAULT 0,
    Cot_Largo          FLOAT DEFAULT 0,
    Cot_micrones       FLOAT DEFAULT 0,
    Cot_Pesoesp        FLOAT DEFAULT 0,
    Cot_Bolsas         FLOAT DEFAULT 0,
    Cot_Material       VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Material) <= 25),
    Cot_CodImpresion   VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_CodImpresion) <= 25),
    Cot_Extrusion      VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Extrusion) <= 25),
    Cot_Otros1         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros1) <= 25),
    Cot_Otros2         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros2) <= 25),
    Cot_Otros3         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros3) <= 25),
    Cot_Otros4         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros4) <= 25),
    Cot_Otros5         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros5) <= 25),
    Cot_Otros6         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros6) <= 25),
    Cot_Otros7         VARCHAR(25) COLLATE CI_AS CHECK (length(Cot_Otros7) <= 25),
    cot_colorpor       FLOAT DEFAULT 0,
    Cot_ColorValorKg   MONEY DEFAULT 0,
    cot_caras          SMALLINT DEFAULT 1,
    Cot_Cant5          FLOAT DEFAULT 0,
    Cot_Cant6          FLOAT DEFAULT 0,
    Cot_Cant7          FLOAT DEFAULT 0,
    Cot_PorRecargo     FLOAT DEFAULT 0,
    Cot_porutilidad    FLOAT DEFAULT 0,
    Cot_CostoExtrusion MONEY DEFAULT 0,
    cot_costootros1    MONEY DEFAULT 0,
    cot_costootros2    MONEY DEFAULT 0,
    cot_costoimp       MONEY DEFAULT 0,
    cot_costoimpresion VARCHAR(30) COLLATE CI_AS CHECK (length(cot_costoimpresion) <= 30),
    cot_CostoOtros5    MONEY DEFAULT 0,
    cot_CostoOtros6    MONEY DEFAULT 0,
    cot_CostoOtros7    MONEY DEFAULT 0
);
