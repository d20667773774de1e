-- Price lists: headers, rows, draft rows and the view of rows with their articles.

-- TipoLista 'V' sale list, 'C' purchase (supplier) list.
CREATE TABLE V_MA_PRECIOSCAB (
    IdLista   CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdLista) <= 4),
    TipoLista VARCHAR(1)  NOT NULL COLLATE CI_AS CHECK (length(TipoLista) <= 1),
    Nombre    VARCHAR(50) COLLATE CI_AS CHECK (length(Nombre) <= 50),
    IdMoneda  CHAR(4)     DEFAULT '   1' COLLATE CI_AS CHECK (length(IdMoneda) <= 4),
    Cuenta    VARCHAR(15) COLLATE CI_AS CHECK (length(Cuenta) <= 15),  -- supplier of a purchase list
    PRIMARY KEY (IdLista, TipoLista)
);

-- One row per list and article. Nombre repeats the list's name. Precio9 and
-- Precio10 are the prices of the quantity tiers CantidadOf2 and CantidadOf3.
CREATE TABLE V_MA_PRECIOS (
    IdLista             CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(IdLista) <= 4),
    TipoLista           VARCHAR(1)   NOT NULL COLLATE CI_AS CHECK (length(TipoLista) <= 1),
    IdArticulo          VARCHAR(25)  NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Nombre              VARCHAR(50)  COLLATE CI_AS CHECK (length(Nombre) <= 50),
    DescripcionArticulo VARCHAR(150) COLLATE CI_AS CHECK (length(DescripcionArticulo) <= 150),
    IdArticuloProveedor VARCHAR(25)  COLLATE CI_AS CHECK (length(IdArticuloProveedor) <= 25),
    Rubro               CHAR(4)      COLLATE CI_AS CHECK (length(Rubro) <= 4),
    IdUnidad            CHAR(4)      COLLATE CI_AS CHECK (length(IdUnidad) <= 4),
    IdMoneda            CHAR(4)      DEFAULT '   1' COLLATE CI_AS CHECK (length(IdMoneda) <= 4),
    Costo               MONEY DEFAULT 0,
    Precio              MONEY DEFAULT 0,
    Precio1             MONEY DEFAULT 0,
    Precio2             MONEY DEFAULT 0,
    Precio3             MONEY DEFAULT 0,
    Precio4             MONEY DEFAULT 0,
    Precio5             MONEY DEFAULT 0,
    Precio6             MONEY DEFAULT 0,
    Precio7             MONEY DEFAULT 0,
    Precio8             MONEY DEFAULT 0,
    Precio9             MONEY DEFAULT 0,
    Precio10            MONEY DEFAULT 0,
    CantidadOf2         FLOAT DEFAULT 0,
    CantidadOf3         FLOAT DEFAULT 0,
    Utilidad            FLOAT DEFAULT 0,
    ConIva              BIT DEFAULT 0,               -- the row's prices include VAT
    FhOfertaDesde       DATETIME,
    FhOfertaHasta       DATETIME,
    FhDtoDesde          DATETIME,
    FhDtoHasta          DATETIME,
    Dto1                FLOAT DEFAULT 0,
    Dto2                FLOAT DEFAULT 0,
    Dto3                FLOAT DEFAULT 0,
    Dto4                FLOAT DEFAULT 0,
    Dto5                FLOAT DEFAULT 0,
    Dto6                FLOAT DEFAULT 0,
    Dto7                FLOAT DEFAULT 0,
    Dto8                FLOAT DEFAULT 0,
    Dto9                FLOAT DEFAULT 0,
    Rec1                FLOAT DEFAULT 0,
    Rec2                FLOAT DEFAULT 0,
    Rec3                FLOAT DEFAULT 0,
    Usuario             VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    DesdeTrigger        BIT DEFAULT 0,
    PRIMARY KEY (IdLista, TipoLista, IdArticulo)
);
CREATE INDEX IX_V_MA_PRECIOS_Articulo ON V_MA_PRECIOS (IdArticulo);
CREATE INDEX IX_V_MA_PRECIOS_Proveedor ON V_MA_PRECIOS (IdArticuloProveedor);

-- Proposed prices of a list, kept apart until they are approved.
CREATE TABLE V_MA_PRECIOS_BORRADOR (
    IdLista             CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(IdLista) <= 4),
    TipoLista           VARCHAR(1)   NOT NULL COLLATE CI_AS CHECK (length(TipoLista) <= 1),
    IdArticulo          VARCHAR(25)  NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Nombre              VARCHAR(50)  COLLATE CI_AS CHECK (length(Nombre) <= 50),
    DescripcionArticulo VARCHAR(150) COLLATE CI_AS CHECK (length(DescripcionArticulo) <= 150),
    Costo               MONEY DEFAULT 0,
    Precio1             MONEY DEFAULT 0,
    Precio2             MONEY DEFAULT 0,
    Precio3             MONEY DEFAULT 0,
    Precio4             MONEY DEFAULT 0,
    Precio5             MONEY DEFAULT 0,
    Precio6             MONEY DEFAULT 0,
    Precio7             MONEY DEFAULT 0,
    Precio8             MONEY DEFAULT 0,
    Utilidad            FLOAT DEFAULT 0,
    FhOfertaDesde       DATETIME,
    FhOfertaHasta       DATETIME,
    Usuario             VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    DesdeTrigger        BIT DEFAULT 0,
    PRIMARY KEY (IdLista, TipoLista, IdArticulo)
);

-- A list's rows with the article columns that filters, suspension and VAT
-- read. Writing through it changes the list row only: the article columns
-- (the last block) are read-only here.
CREATE VIEW VT_MA_PRECIOS_ARTICULOS AS
SELECT p.IdLista, p.TipoLista, p.IdArticulo, p.Nombre, p.DescripcionArticulo,
       p.IdArticuloProveedor, p.Rubro, p.IdUnidad, p.IdMoneda,
       p.Costo, p.Precio, p.Precio1, p.Precio2, p.Precio3, p.Precio4, p.Precio5,
       p.Precio6, p.Precio7, p.Precio8, p.Precio9, p.Precio10,
       p.CantidadOf2, p.CantidadOf3, p.Utilidad, p.ConIva,
       p.FhOfertaDesde, p.FhOfertaHasta, p.FhDtoDesde, p.FhDtoHasta,
       p.Dto1, p.Dto2, p.Dto3, p.Dto4, p.Dto5, p.Dto6, p.Dto7, p.Dto8, p.Dto9,
       p.Rec1, p.Rec2, p.Rec3, p.Usuario, p.DesdeTrigger,
       a.Descripcion, a.CodigoBarra, a.CodigoArtProveedor, a.CuentaProveedor,
       a.IdRubro, a.IdTipo, a.IdFamilia, a.Moneda, a.TasaIVA, a.Exento,
       a.Impuestos, a.Suspendido, a.EnComodato
FROM V_MA_PRECIOS p
JOIN V_MA_ARTICULOS a ON a.IdArticulo = p.IdArticulo;
INSERT INTO ado_view_keys VALUES ('VT_MA_PRECIOS_ARTICULOS', 'IdLista,TipoLista,IdArticulo');

CREATE TRIGGER VT_MA_PRECIOS_ARTICULOS_UPDATE
INSTEAD OF UPDATE ON VT_MA_PRECIOS_ARTICULOS
BEGIN
    UPDATE V_MA_PRECIOS SET
        IdLista = NEW.IdLista, TipoLista = NEW.TipoLista, IdArticulo = NEW.IdArticulo,
        Nombre = NEW.Nombre, DescripcionArticulo = NEW.DescripcionArticulo,
        IdArticuloProveedor = NEW.IdArticuloProveedor, Rubro = NEW.Rubro,
        IdUnidad = NEW.IdUnidad, IdMoneda = NEW.IdMoneda,
        Costo = NEW.Costo, Precio = NEW.Precio,
        Precio1 = NEW.Precio1, Precio2 = NEW.Precio2, Precio3 = NEW.Precio3,
        Precio4 = NEW.Precio4, Precio5 = NEW.Precio5, Precio6 = NEW.Precio6,
        Precio7 = NEW.Precio7, Precio8 = NEW.Precio8, Precio9 = NEW.Precio9,
        Precio10 = NEW.Precio10, CantidadOf2 = NEW.CantidadOf2,
        CantidadOf3 = NEW.CantidadOf3, Utilidad = NEW.Utilidad, ConIva = NEW.ConIva,
        FhOfertaDesde = NEW.FhOfertaDesde, FhOfertaHasta = NEW.FhOfertaHasta,
        FhDtoDesde = NEW.FhDtoDesde, FhDtoHasta = NEW.FhDtoHasta,
        Dto1 = NEW.Dto1, Dto2 = NEW.Dto2, Dto3 = NEW.Dto3, Dto4 = NEW.Dto4,
        Dto5 = NEW.Dto5, Dto6 = NEW.Dto6, Dto7 = NEW.Dto7, Dto8 = NEW.Dto8,
        Dto9 = NEW.Dto9, Rec1 = NEW.Rec1, Rec2 = NEW.Rec2, Rec3 = NEW.Rec3,
        Usuario = NEW.Usuario, DesdeTrigger = NEW.DesdeTrigger
    WHERE IdLista = OLD.IdLista AND TipoLista = OLD.TipoLista
      AND IdArticulo = OLD.IdArticulo;
END;

CREATE TRIGGER VT_MA_PRECIOS_ARTICULOS_DELETE
INSTEAD OF DELETE ON VT_MA_PRECIOS_ARTICULOS
BEGIN
    DELETE FROM V_MA_PRECIOS
    WHERE IdLista = OLD.IdLista AND TipoLista = OLD.TipoLista
      AND IdArticulo = OLD.IdArticulo;
END;
