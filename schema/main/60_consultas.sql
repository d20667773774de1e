-- Further master tables reached by the lookups.

CREATE TABLE MA_CONTACTOS (
    IdContacto        INTEGER PRIMARY KEY,
    Nombre_y_Apellido VARCHAR(100) COLLATE CI_AS CHECK (length(Nombre_y_Apellido) <= 100),
    Domicilio         VARCHAR(100) COLLATE CI_AS CHECK (length(Domicilio) <= 100),
    Localidad         VARCHAR(50)  COLLATE CI_AS CHECK (length(Localidad) <= 50),
    Telefono          VARCHAR(30)  COLLATE CI_AS CHECK (length(Telefono) <= 30)
);

CREATE TABLE MA_CONTACTOS_CUENTAS (
    IdContacto INT         NOT NULL,
    Cuenta     VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    PRIMARY KEY (IdContacto, Cuenta)
);

CREATE TABLE V_MA_MANTENIMIENTOS (
    Codigo      VARCHAR(10)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 10),
    Descripcion VARCHAR(100) COLLATE CI_AS CHECK (length(Descripcion) <= 100)
);

-- Delivery addresses of customers; the lookup's Id is Cliente + Codigo + Sucursal.
CREATE TABLE MA_DESTINATARIOS (
    Cliente   CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(Cliente) <= 4),
    Codigo    CHAR(16)     NOT NULL COLLATE CI_AS CHECK (length(Codigo) <= 16),
    Sucursal  CHAR(6)      NOT NULL COLLATE CI_AS CHECK (length(Sucursal) <= 6),
    Nombre    VARCHAR(100) COLLATE CI_AS CHECK (length(Nombre) <= 100),
    Domicilio VARCHAR(100) COLLATE CI_AS CHECK (length(Domicilio) <= 100),
    PRIMARY KEY (Cliente, Codigo, Sucursal)
);

CREATE TABLE V_MA_EMAIL (
    Evento       VARCHAR(50)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Evento) <= 50),
    Destinatario VARCHAR(100) COLLATE CI_AS CHECK (length(Destinatario) <= 100),
    Asunto       VARCHAR(100) COLLATE CI_AS CHECK (length(Asunto) <= 100)
);

CREATE TABLE MAPINFO_LOCALIDADES (
    Localidad  VARCHAR(50) NOT NULL COLLATE CI_AS CHECK (length(Localidad) <= 50),
    Partido    VARCHAR(50) NOT NULL COLLATE CI_AS CHECK (length(Partido) <= 50),
    Cod_postal VARCHAR(10) COLLATE CI_AS CHECK (length(Cod_postal) <= 10),
    PRIMARY KEY (Localidad, Partido)
);

CREATE TABLE VT_MAPINFO_CALLES (
    Street    VARCHAR(100) NOT NULL COLLATE CI_AS CHECK (length(Street) <= 100),
    Localidad VARCHAR(50)  NOT NULL COLLATE CI_AS CHECK (length(Localidad) <= 50),
    PRIMARY KEY (Street, Localidad)
);

-- Cattle consignments and their stock.
CREATE TABLE V_MV_TROPA (
    Id           INTEGER PRIMARY KEY,
    Dte          VARCHAR(20)  COLLATE CI_AS CHECK (length(Dte) <= 20),
    FechaDte     DATETIME,
    IdTropa      VARCHAR(20)  COLLATE CI_AS CHECK (length(IdTropa) <= 20),
    Patente      VARCHAR(10)  COLLATE CI_AS CHECK (length(Patente) <= 10),
    Chofer       VARCHAR(50)  COLLATE CI_AS CHECK (length(Chofer) <= 50),
    NroGuia      VARCHAR(20)  COLLATE CI_AS CHECK (length(NroGuia) <= 20),
    CuitVendedor VARCHAR(20)  COLLATE CI_AS CHECK (length(CuitVendedor) <= 20)
);

CREATE TABLE V_MV_TROPA_STOCK (
    Id         INTEGER PRIMARY KEY,
    IdTropa    VARCHAR(20) COLLATE CI_AS CHECK (length(IdTropa) <= 20),
    Categoria  VARCHAR(20) COLLATE CI_AS CHECK (length(Categoria) <= 20),
    Secuencia  INT,
    Lado       VARCHAR(1)  COLLATE CI_AS CHECK (length(Lado) <= 1),
    Kg         FLOAT DEFAULT 0,
    Comprador  VARCHAR(50) COLLATE CI_AS CHECK (length(Comprador) <= 50),
    Fecha      DATETIME,
    IdPlanilla INT
);

CREATE TABLE v_mv_mutuales (
    Id                     INTEGER PRIMARY KEY,
    Codigo                 VARCHAR(10)  COLLATE CI_AS CHECK (length(Codigo) <= 10),
    Descripcion            VARCHAR(100) COLLATE CI_AS CHECK (length(Descripcion) <= 100),
    FechaHora_Grabacion    DATETIME,
    FechaHora_Modificacion DATETIME
);

-- Order forms of the stock count.
CREATE TABLE v_mv_formPedidos (
    IdFormPedido       INT         NOT NULL,
    Secuencia          INT         NOT NULL DEFAULT 1,
    FechaCarga         DATETIME,
    DepositoLocal      CHAR(4)     COLLATE CI_AS CHECK (length(DepositoLocal) <= 4),
    DepositoCD         CHAR(4)     COLLATE CI_AS CHECK (length(DepositoCD) <= 4),
    Observaciones      VARCHAR(255) COLLATE CI_AS CHECK (length(Observaciones) <= 255),
    TituloPrimerFiltro VARCHAR(50) COLLATE CI_AS CHECK (length(TituloPrimerFiltro) <= 50),
    PrimerFiltro       VARCHAR(50) COLLATE CI_AS CHECK (length(PrimerFiltro) <= 50),
    IdArticulo         VARCHAR(25) COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    PRIMARY KEY (IdFormPedido, Secuencia)
);
