-- Article master, composed articles and unit equivalences.

-- Costo is price class 0, Precio1 to Precio8 the sale classes. Every write by
-- the programs sets DesdeTrigger; the variation and the costing also Usuario.
CREATE TABLE V_MA_ARTICULOS (
    IdArticulo         VARCHAR(25)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Descripcion        VARCHAR(150) COLLATE CI_AS CHECK (length(Descripcion) <= 150),
    DescripAbrev       VARCHAR(50)  COLLATE CI_AS CHECK (length(DescripAbrev) <= 50),
    CodigoBarra        VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarra) <= 25),         -- right-aligned like the id
    CodigoBarraDUN     VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarraDUN) <= 25),      -- box barcode ...
    UD_TTE             CHAR(4)      COLLATE CI_AS CHECK (length(UD_TTE) <= 4),               -- ... and its unit
    CodigoBarra1       VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarra1) <= 25),
    UMCB1              CHAR(4)      COLLATE CI_AS CHECK (length(UMCB1) <= 4),
    CodigoBarra2       VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarra2) <= 25),
    UMCB2              CHAR(4)      COLLATE CI_AS CHECK (length(UMCB2) <= 4),
    CodigoBarra3       VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarra3) <= 25),
    UMCB3              CHAR(4)      COLLATE CI_AS CHECK (length(UMCB3) <= 4),
    CodigoBarra4       VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoBarra4) <= 25),
    UMCB4              CHAR(4)      COLLATE CI_AS CHECK (length(UMCB4) <= 4),
    CodigoArtProveedor VARCHAR(25)  COLLATE CI_AS CHECK (length(CodigoArtProveedor) <= 25),  -- the supplier's own code
    CuentaProveedor    VARCHAR(15)  COLLATE CI_AS CHECK (length(CuentaProveedor) <= 15),     -- supplier account (MA_CUENTAS)
    IdUnidad           CHAR(4)      COLLATE CI_AS CHECK (length(IdUnidad) <= 4),
    UD_CPRA            CHAR(4)      COLLATE CI_AS CHECK (length(UD_CPRA) <= 4),
    UD_STOCK           CHAR(4)      COLLATE CI_AS CHECK (length(UD_STOCK) <= 4),
    IdRubro            CHAR(4)      COLLATE CI_AS CHECK (length(IdRubro) <= 4),
    IdTipo             CHAR(4)      COLLATE CI_AS CHECK (length(IdTipo) <= 4),               -- brand
    IdFamilia          VARCHAR(8)   COLLATE CI_AS CHECK (length(IdFamilia) <= 8),
    Moneda             CHAR(4)      DEFAULT '   1' COLLATE CI_AS CHECK (length(Moneda) <= 4),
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
    Observaciones      VARCHAR(255) COLLATE CI_AS CHECK (length(Observaciones) <= 255),
    RutaImagen         VARCHAR(150) COLLATE CI_AS CHECK (length(RutaImagen) <= 150),
    Imagen             IMAGE,
    FhAlta             DATETIME,
    FhUltimoCosto      DATETIME,
    Usuario            VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    DesdeTrigger       BIT DEFAULT 0
);
CREATE INDEX IX_V_MA_ARTICULOS_CodigoBarra ON V_MA_ARTICULOS (CodigoBarra);
CREATE INDEX IX_V_MA_ARTICULOS_Descripcion ON V_MA_ARTICULOS (Descripcion);

-- Recipe rows: Cantidad of the component, in IdUnidadInsumo, per unit of the
-- composed article IdArticulo.
CREATE TABLE V_MA_INSUMOS (
    IdArticulo       VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    IdArticuloInsumo VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticuloInsumo) <= 25),
    Cantidad         FLOAT DEFAULT 0,
    IdUnidadInsumo   CHAR(4)     COLLATE CI_AS CHECK (length(IdUnidadInsumo) <= 4),
    PRIMARY KEY (IdArticulo, IdArticuloInsumo)
);
CREATE INDEX IX_V_MA_INSUMOS_Insumo ON V_MA_INSUMOS (IdArticuloInsumo);

-- One IdUnidad equals Coeficiente of IdUnidad_Equiv for the article.
CREATE TABLE S_TA_EQUIV (
    IdArticulo     VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    IdUnidad       CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdUnidad) <= 4),
    IdUnidad_Equiv CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdUnidad_Equiv) <= 4),
    Coeficiente    FLOAT DEFAULT 0,
    ParaTodos      BIT DEFAULT 0,
    PRIMARY KEY (IdArticulo, IdUnidad, IdUnidad_Equiv)
);

-- Categories of each article.
CREATE TABLE V_MA_ARTCATREL (
    IdArticulo  VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    IdCategoria CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdCategoria) <= 4),
    PRIMARY KEY (IdArticulo, IdCategoria)
);

-- The article master as the lookups read it.
CREATE VIEW VT_MA_ARTICULOS AS
    SELECT a.* FROM V_MA_ARTICULOS a;
INSERT INTO ado_view_keys VALUES ('VT_MA_ARTICULOS', 'IdArticulo');
