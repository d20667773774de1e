-- Further master tables reached by the lookups.

CREATE TABLE MA_CONTACTOS (
    IdContacto        INTEGER PRIMARY KEY,
    Nombre_y_Apellido VARCHAR(100) COLLATE CI_AS,
    Domicilio         VARCHAR(100) COLLATE CI_AS,
    Localidad         VARCHAR(50)  COLLATE CI_AS,
    Telefono          VARCHAR(30)  COLLATE CI_AS
);

CREATE TABLE MA_CONTACTOS_CUENTAS (
    IdContacto INT         NOT NULL,
    Cuenta     VARCHAR(15) NOT NULL COLLATE CI_AS,
    PRIMARY KEY (IdContacto, Cuenta)
);

CREATE TABLE V_MA_MANTENIMIENTOS (
    Codigo      VARCHAR(10)  NOT NULL PRIMARY KEY COLLATE CI_AS,
    Descripcion VARCHAR(100) COLLATE CI_AS
);

-- Delivery addresses of customers; the lookup's Id is Cliente + Codigo + Sucursal.
CREATE TABLE MA_DESTINATARIOS (
    Cliente   CHAR(4)      NOT NULL COLLATE CI_AS,
    Codigo    CHAR(16)     NOT NULL COLLATE CI_AS,
    Sucursal  CHAR(6)      NOT NULL COLLATE CI_AS,
    Nombre    VARCHAR(100) COLLATE CI_AS,
    Domicilio VARCHAR(100) COLLATE CI_AS,
    PRIMARY KEY (Cliente, Codigo, Sucursal)
);

CREATE TABLE V_MA_EMAIL (
    Evento       VARCHAR(50)  NOT NULL PRIMARY KEY COLLATE CI_AS,
    Destinatario VARCHAR(100) COLLATE CI_AS,
    Asunto       VARCHAR(100) COLLATE CI_AS
);

CREATE TABLE MAPINFO_LOCALIDADES (
    Localidad  VARCHAR(50) NOT NULL COLLATE CI_AS,
    Partido    VARCHAR(50) NOT NULL COLLATE CI_AS,
    Cod_postal VARCHAR(10) COLLATE CI_AS,
    PRIMARY KEY (Localidad, Partido)
);

CREATE TABLE VT_MAPINFO_CALLES (
    Street    VARCHAR(100) NOT NULL COLLATE CI_AS,
    Localidad VARCHAR(50)  NOT NULL COLLATE CI_AS,
    PRIMARY KEY (Street, Localidad)
);

-- Cattle consignments and their stock.
CREATE TABLE V_MV_TROPA (
    Id           INTEGER PRIMARY KEY,
    Dte          VARCHAR(20)  COLLATE CI_AS,
    FechaDte     DATETIME,
    IdTropa      VARCHAR(20)  COLLATE CI_AS,
    Patente      VARCHAR(10)  COLLATE CI_AS,
    Chofer       VARCHAR(50)  COLLATE CI_AS,
    NroGuia      VARCHAR(20)  COLLATE CI_AS,
    CuitVendedor VARCHAR(20)  COLLATE CI_AS
);

CREATE TABLE V_MV_TROPA_STOCK (
    Id         INTEGER PRIMARY KEY,
    IdTropa    VARCHAR(20) COLLATE CI_AS,
    Categoria  VARCHAR(20) COLLATE CI_AS,
    Secuencia  INT,
    Lado       VARCHAR(1)  COLLATE CI_AS,
    Kg         FLOAT DEFAULT 0,
    Comprador  VARCHAR(50) COLLATE CI_AS,
    Fecha      DATETIME,
    IdPlanilla INT
);

CREATE TABLE v_mv_mutuales (
    Id                     INTEGER PRIMARY KEY,
    Codigo                 VARCHAR(10)  COLLATE CI_AS,
    Descripcion            VARCHAR(100) COLLATE CI_AS,
    FechaHora_Grabacion    DATETIME,
    FechaHora_Modificacion DATETIME
);

-- Order forms of the stock count.
CREATE TABLE v_mv_formPedidos (
    IdFormPedido       INT         NOT NULL,
    Secuencia          INT         NOT NULL DEFAULT 1,
    FechaCarga         DATETIME,
    DepositoLocal      CHAR(4)     COLLATE CI_AS,
    DepositoCD         CHAR(4)     COLLATE CI_AS,
    Observaciones      VARCHAR(255) COLLATE CI_AS,
    TituloPrimerFiltro VARCHAR(50) COLLATE CI_AS,
    PrimerFiltro       VARCHAR(50) COLLATE CI_AS,
    IdArticulo         VARCHAR(25) COLLATE CI_AS,
    PRIMARY KEY (IdFormPedido, Secuencia)
);
