-- Article master, composed articles and unit equivalences.

-- Costo is price class 0, Precio1 to Precio8 the sale classes. Every write by
-- the programs sets DesdeTrigger; the variation and the costing also Usuario.
CREATE TABLE V_MA_ARTICULOS (
    IdArticulo         VARCHAR(25)  NOT NULL PRIMARY KEY COLLATE CI_AS,
    Descripcion        VARCHAR(150) COLLATE CI_AS,
    DescripAbrev       VARCHAR(50)  COLLATE CI_AS,
    CodigoBarra        VARCHAR(25)  COLLATE CI_AS,   -- right-aligned like the id
    CodigoBarraDUN     VARCHAR(25)  COLLATE CI_AS,   -- box barcode ...
    UD_TTE             CHAR(4)      COLLATE CI_AS,   -- ... and its unit
    CodigoBarra1       VARCHAR(25)  COLLATE CI_AS,
    UMCB1              CHAR(4)      COLLATE CI_AS,
    CodigoBarra2       VARCHAR(25)  COLLATE CI_AS,
    UMCB2              CHAR(4)      COLLATE CI_AS,
    CodigoBarra3       VARCHAR(25)  COLLATE CI_AS,
    UMCB3              CHAR(4)      COLLATE CI_AS,
    CodigoBarra4       VARCHAR(25)  COLLATE CI_AS,
    UMCB4              CHAR(4)      COLLATE CI_AS,
    CodigoArtProveedor VARCHAR(25)  COLLATE CI_AS,   -- the supplier's own code
    CuentaProveedor    VARCHAR(15)  COLLATE CI_AS,   -- supplier account (MA_CUENTAS)
    IdUnidad           CHAR(4)      COLLATE CI_AS,
    UD_CPRA            CHAR(4)      COLLATE CI_AS,
    UD_STOCK           CHAR(4)      COLLATE CI_AS,
    IdRubro            CHAR(4)      COLLATE CI_AS,
    IdTipo             CHAR(4)      COLLATE CI_AS,   -- brand
    IdFamilia          VARCHAR(8)   COLLATE CI_AS,
    Moneda             CHAR(4)      DEFAULT '   1' COLLATE CI_AS,
    Costo              MONEY DEFAULT 0,
    Precio1            MONEY DEFAULT 0,
    Precio2            MONEY DEFAULT 0,
    Precio3            MONEY DEFAULT 0,
    Precio4            MONEY DEFAULT 0,
    Precio5            MONEY DEFAULT 0,
    Precio6            MONEY DEFAULT 0,
    Precio7            MONEY DEFAULT 0,
    Precio8            MONEY DEFAULT 0,
    Utilidad           FLOAT DEFAULT 0,              -- markup of the sale class, percent
    TasaIVA            FLOAT DEFAULT 0,              -- 0: the configured rate applies
    Exento             BIT DEFAULT 0,
    Impuestos          MONEY DEFAULT 0,              -- internal taxes inside the list price
    PorcSeguro         FLOAT DEFAULT 0,
    FhDtoDesde         DATETIME,                     -- window of discounts 4 to 6
    FhDtoHasta         DATETIME,
    Dto1               FLOAT DEFAULT 0,
    Dto2               FLOAT DEFAULT 0,
    Dto3               FLOAT DEFAULT 0,
    Dto4               FLOAT DEFAULT 0,
    Dto5               FLOAT DEFAULT 0,
    Dto6               FLOAT DEFAULT 0,
    Dto7               FLOAT DEFAULT 0,
    Dto8               FLOAT DEFAULT 0,
    Dto9               FLOAT DEFAULT 0,
    Rec1               FLOAT DEFAULT 0,
    Rec2               FLOAT DEFAULT 0,
    Rec3               FLOAT DEFAULT 0,
    PuntoPedido        FLOAT DEFAULT 0,              -- reorder point
    Suspendido         BIT DEFAULT 0,
    Pesable            BIT DEFAULT 0,
    UsaSerie           BIT DEFAULT 0,
    UsaLote            BIT DEFAULT 0,
    EnComodato         BIT DEFAULT 0,
    ActualizaCosto     BIT DEFAULT 0,                -- the cost follows the recipe
    Observaciones      VARCHAR(255) COLLATE CI_AS,
    RutaImagen         VARCHAR(150) COLLATE CI_AS,
    Imagen             IMAGE,
    FhAlta             DATETIME,
    FhUltimoCosto      DATETIME,
    Usuario            VARCHAR(50)  COLLATE CI_AS,
    DesdeTrigger       BIT DEFAULT 0
);
CREATE INDEX IX_V_MA_ARTICULOS_CodigoBarra ON V_MA_ARTICULOS (CodigoBarra);
CREATE INDEX IX_V_MA_ARTICULOS_Descripcion ON V_MA_ARTICULOS (Descripcion);

-- Recipe rows: Cantidad of the component, in IdUnidadInsumo, per unit of the
-- composed article IdArticulo.
CREATE TABLE V_MA_INSUMOS (
    IdArticulo       VARCHAR(25) NOT NULL COLLATE CI_AS,
    IdArticuloInsumo VARCHAR(25) NOT NULL COLLATE CI_AS,
    Cantidad         FLOAT DEFAULT 0,
    IdUnidadInsumo   CHAR(4)     COLLATE CI_AS,
    PRIMARY KEY (IdArticulo, IdArticuloInsumo)
);
CREATE INDEX IX_V_MA_INSUMOS_Insumo ON V_MA_INSUMOS (IdArticuloInsumo);

-- One IdUnidad equals Coeficiente of IdUnidad_Equiv for the article.
CREATE TABLE S_TA_EQUIV (
    IdArticulo     VARCHAR(25) NOT NULL COLLATE CI_AS,
    IdUnidad       CHAR(4)     NOT NULL COLLATE CI_AS,
    IdUnidad_Equiv CHAR(4)     NOT NULL COLLATE CI_AS,
    Coeficiente    FLOAT DEFAULT 0,
    ParaTodos      BIT DEFAULT 0,
    PRIMARY KEY (IdArticulo, IdUnidad, IdUnidad_Equiv)
);

-- Categories of each article.
CREATE TABLE V_MA_ARTCATREL (
    IdArticulo  VARCHAR(25) NOT NULL COLLATE CI_AS,
    IdCategoria CHAR(4)     NOT NULL COLLATE CI_AS,
    PRIMARY KEY (IdArticulo, IdCategoria)
);

-- The article master as the lookups read it.
CREATE VIEW VT_MA_ARTICULOS AS
    SELECT a.* FROM V_MA_ARTICULOS a;
INSERT INTO ado_view_keys VALUES ('VT_MA_ARTICULOS', 'IdArticulo');
