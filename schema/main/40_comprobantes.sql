-- Documents that the voucher lookup lists. TC is right-aligned to 4 characters.

-- Sales-side documents (FC invoices, RM delivery notes, NP orders, PR
-- quotations, OT work orders ...).
CREATE TABLE V_MV_CPTE (
    TC                     CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante          VARCHAR(20)  NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdComplemento          INT          NOT NULL DEFAULT 0,
    Id                     INT,
    Cuenta                 VARCHAR(15)  COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Nombre                 VARCHAR(100) COLLATE CI_AS CHECK (length(Nombre) <= 100),
    Fecha                  DATETIME,
    Importe                MONEY DEFAULT 0,
    Sucursal               VARCHAR(5)   COLLATE CI_AS CHECK (length(Sucursal) <= 5),
    Numero                 VARCHAR(10)  COLLATE CI_AS CHECK (length(Numero) <= 10),
    Letra                  VARCHAR(1)   COLLATE CI_AS CHECK (length(Letra) <= 1),
    Anulada                BIT DEFAULT 0,
    Aprobado               BIT DEFAULT 0,
    Finalizada             BIT DEFAULT 0,
    Bloqueada              BIT DEFAULT 0,
    Complementario         BIT DEFAULT 0,
    Observaciones          VARCHAR(255) COLLATE CI_AS CHECK (length(Observaciones) <= 255),
    Comentarios            VARCHAR(255) COLLATE CI_AS CHECK (length(Comentarios) <= 255),
    FechaPreparacion       DATETIME,
    IdPalm                 VARCHAR(20)  COLLATE CI_AS CHECK (length(IdPalm) <= 20),
    FechaHora_Grabacion    DATETIME,
    FechaHora_Modificacion DATETIME,
    PRIMARY KEY (TC, IdComprobante, IdComplemento)
);

-- Purchase-side documents (FCC, NCC, RMC, OC orders to suppliers ...).
CREATE TABLE C_MV_CPTE (
    TC                  CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante       VARCHAR(20)  NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    Cuenta              VARCHAR(15)  NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Id                  INT,
    Nombre              VARCHAR(100) COLLATE CI_AS CHECK (length(Nombre) <= 100),
    Fecha               DATETIME,
    Importe             MONEY DEFAULT 0,
    Anulada             BIT DEFAULT 0,
    Aprobado            BIT DEFAULT 0,
    Finalizado          BIT DEFAULT 0,
    Garantia            BIT DEFAULT 0,
    Comentarios         VARCHAR(255) COLLATE CI_AS CHECK (length(Comentarios) <= 255),
    FechaHora_Grabacion DATETIME,
    PRIMARY KEY (TC, IdComprobante, Cuenta)
);

-- Documents sent to third parties (T3).
CREATE TABLE V_MV_CPTETERCEROS (
    TC            CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante VARCHAR(20)  NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdComplemento INT          NOT NULL DEFAULT 0,
    Cuenta        VARCHAR(15)  NOT NULL DEFAULT '' COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Detalle       VARCHAR(100) NOT NULL DEFAULT '' COLLATE CI_AS CHECK (length(Detalle) <= 100),
    Id            INT,
    Fecha         DATETIME,
    FechaEnviado  DATETIME,
    FechaRecibido DATETIME,
    PRIMARY KEY (TC, IdComprobante, IdComplemento, Cuenta, Detalle)
);

-- Lines of the sales-side documents.
CREATE TABLE V_MV_CPTEINSUMOS (
    TC                   CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante        VARCHAR(20) NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdComplemento        INT         NOT NULL DEFAULT 0,
    IdArticulo           VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Secuencia            INT         NOT NULL DEFAULT 1,
    Cantidad             FLOAT DEFAULT 0,
    CantidadAFacturar    FLOAT DEFAULT 0,
    Precio               MONEY DEFAULT 0,
    TC_Origen            CHAR(4)     COLLATE CI_AS CHECK (length(TC_Origen) <= 4),
    IdComprobante_Origen VARCHAR(20) COLLATE CI_AS CHECK (length(IdComprobante_Origen) <= 20),
    PRIMARY KEY (TC, IdComprobante, IdComplemento, IdArticulo, Secuencia)
);

-- Quantities of document lines already applied to later documents.
CREATE VIEW VT_V_MV_INSUMOS_APLICACION AS
    SELECT TC_Origen AS TCO_ORIGEN, IdComprobante_Origen AS IdComprobanteOrigen,
           IdArticulo, SUM(Cantidad) AS CantidadAplicada
    FROM V_MV_CPTEINSUMOS
    WHERE TC_Origen IS NOT NULL
    GROUP BY TC_Origen, IdComprobante_Origen, IdArticulo;
INSERT INTO ado_view_keys VALUES ('VT_V_MV_INSUMOS_APLICACION', 'TCO_ORIGEN,IdComprobanteOrigen,IdArticulo');

-- Picking of orders.
CREATE TABLE mv_preparacion (
    IdPreparacion      INTEGER PRIMARY KEY,
    Fecha              DATETIME,
    Fecha_Finalizacion DATETIME
);

CREATE TABLE mv_preparacion_detalles (
    IdPreparacion INT         NOT NULL,
    TC            CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante VARCHAR(20) NOT NULL COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdArticulo    VARCHAR(25) NOT NULL COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Cantidad      FLOAT DEFAULT 0,
    PRIMARY KEY (IdPreparacion, TC, IdComprobante, IdArticulo)
);

-- Application of documents to others (a delivery note to its invoice ...).
CREATE TABLE MV_APLICACION (
    Cuenta               VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    TC                   CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    Sucursal             VARCHAR(5)  NOT NULL COLLATE CI_AS CHECK (length(Sucursal) <= 5),
    Numero               VARCHAR(10) NOT NULL COLLATE CI_AS CHECK (length(Numero) <= 10),
    Letra                VARCHAR(1)  NOT NULL COLLATE CI_AS CHECK (length(Letra) <= 1),
    TCO_Origen           CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TCO_Origen) <= 4),
    IdComprobante_Origen VARCHAR(20) NOT NULL COLLATE CI_AS CHECK (length(IdComprobante_Origen) <= 20),
    IdComprobante_Print  VARCHAR(20) NOT NULL DEFAULT '' COLLATE CI_AS CHECK (length(IdComprobante_Print) <= 20),
    IdComprobante        VARCHAR(20) COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    Importe              MONEY DEFAULT 0,
    PRIMARY KEY (Cuenta, TC, Sucursal, Numero, Letra, TCO_Origen,
                 IdComprobante_Origen, IdComprobante_Print)
);

-- Pending documents, as the suite's views select them.
CREATE VIEW V_RemitosPendientes AS
    SELECT * FROM V_MV_CPTE
    WHERE TC = '  RM' AND Anulada = 0 AND Finalizada = 0 AND Complementario = 0;
INSERT INTO ado_view_keys VALUES ('V_RemitosPendientes', 'TC,IdComprobante,IdComplemento');

CREATE VIEW V_OT_Pendientes AS
    SELECT * FROM V_MV_CPTE
    WHERE TC = '  OT' AND Anulada = 0 AND Finalizada = 0;
INSERT INTO ado_view_keys VALUES ('V_OT_Pendientes', 'TC,IdComprobante,IdComplemento');

CREATE VIEW V_PR_PENDIENTES AS
    SELECT * FROM V_MV_CPTE
    WHERE TC = '  PR' AND Anulada = 0 AND Finalizada = 0;
INSERT INTO ado_view_keys VALUES ('V_PR_PENDIENTES', 'TC,IdComprobante,IdComplemento');

CREATE VIEW C_RemitosPendientes AS
    SELECT * FROM C_MV_CPTE
    WHERE TC = ' RMC' AND Anulada = 0 AND Finalizado = 0;
INSERT INTO ado_view_keys VALUES ('C_RemitosPendientes', 'TC,IdComprobante,Cuenta');

-- Purchases VAT book.
CREATE TABLE libroivacompras (
    Cuenta            VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    TC                CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    Sucursal          VARCHAR(5)  NOT NULL COLLATE CI_AS CHECK (length(Sucursal) <= 5),
    Numero            VARCHAR(10) NOT NULL COLLATE CI_AS CHECK (length(Numero) <= 10),
    Letra             VARCHAR(1)  NOT NULL COLLATE CI_AS CHECK (length(Letra) <= 1),
    Fecha             DATETIME,
    Liva_Total        MONEY DEFAULT 0,
    Liva_ImpNetoGrav  MONEY DEFAULT 0,
    Liva_ImpNetoNGrav MONEY DEFAULT 0,
    Liva_AlicIva      FLOAT DEFAULT 0,
    Liva_AlicIva2     FLOAT DEFAULT 0,
    Liva_AlicIva3     FLOAT DEFAULT 0,
    Liva_ImpIva       MONEY DEFAULT 0,
    Liva_ImpIva2      MONEY DEFAULT 0,
    Liva_ImpIva3      MONEY DEFAULT 0,
    Liva_AlicIvaRec   FLOAT DEFAULT 0,
    Liva_ImpIvaRec    MONEY DEFAULT 0,
    Liva_Exento       MONEY DEFAULT 0,
    Liva_Ret_IBtos    MONEY DEFAULT 0,
    Liva_Ret_Perc     MONEY DEFAULT 0,
    PRIMARY KEY (Cuenta, TC, Sucursal, Numero, Letra)
);

-- Discounts each supplier grants under each purchase condition.
CREATE TABLE C_PROVEEDORES_CCOMPRA (
    IdProveedor     VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(IdProveedor) <= 15),
    IdCond_Cpra_Vta CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdCond_Cpra_Vta) <= 4),
    PorDto1         FLOAT DEFAULT 0,
    PorDto2         FLOAT DEFAULT 0,
    PorDto3         FLOAT DEFAULT 0,
    PorDto4         FLOAT DEFAULT 0,
    PorDto5         FLOAT DEFAULT 0,
    PRIMARY KEY (IdProveedor, IdCond_Cpra_Vta)
);
