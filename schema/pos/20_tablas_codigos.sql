-- Code tables. Key columns follow the suite's naming: "Id" and the table's
-- subject (IdRubro, IdUnidad ...), "Codigo" for the TA_ tables.

CREATE TABLE V_TA_RUBROS (
    IdRubro     CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdRubro) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Pesable     BIT DEFAULT 0          -- articles of the rubro are weighed
);

-- Brands.
CREATE TABLE V_TA_TIPOARTICULO (
    IdTipo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdTipo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- Units of measure.
CREATE TABLE V_TA_UNIDAD (
    IdUnidad    CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdUnidad) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- Family tree: each level adds two digits to its parent's code.
CREATE TABLE V_TA_FAMILIAS (
    IdFamilia   VARCHAR(8)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdFamilia) <= 8),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE V_TA_UNIDADNEGOCIO (
    Codigo       CHAR(4)      NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion  VARCHAR(50)  COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Razon_Social VARCHAR(100) COLLATE CI_AS CHECK (length(Razon_Social) <= 100),
    Cuit         VARCHAR(20)  COLLATE CI_AS CHECK (length(Cuit) <= 20),  -- empty: the company's own data applies
    PDV          VARCHAR(5)   COLLATE CI_AS CHECK (length(PDV) <= 5)     -- point of sale of its documents
);

-- Tills.
CREATE TABLE V_TA_CAJAS (
    IdCajas     CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdCajas) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    UNegocio    CHAR(4)     COLLATE CI_AS CHECK (length(UNegocio) <= 4)
);

CREATE TABLE V_TA_DEPOSITO (
    IdDeposito  CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdDeposito) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Unidad      CHAR(4)     COLLATE CI_AS CHECK (length(Unidad) <= 4)  -- business unit
);

-- Labour tasks with the cost of one hour.
CREATE TABLE V_TA_TAREAS (
    IdTarea     CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdTarea) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    ValorCosto  MONEY DEFAULT 0
);

CREATE TABLE V_TA_PERCEPCION (
    IdPercepcion      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdPercepcion) <= 4),
    Descripcion       VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Percepcion        FLOAT DEFAULT 0,
    CIVA_Excluir3     VARCHAR(1)  COLLATE CI_AS CHECK (length(CIVA_Excluir3) <= 1),
    MinimoNoImponible MONEY DEFAULT 0
);

CREATE TABLE V_TA_STATUS (
    CodigoEstado CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(CodigoEstado) <= 4),
    Descripcion  VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Tipo         VARCHAR(10) COLLATE CI_AS CHECK (length(Tipo) <= 10)
);

CREATE TABLE V_TA_TECNICOS (
    IdTecnico CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdTecnico) <= 4),
    Nombre    VARCHAR(50) COLLATE CI_AS CHECK (length(Nombre) <= 50)
);

CREATE TABLE V_TA_VENDEDORES (
    IdVendedor CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdVendedor) <= 4),
    Nombre     VARCHAR(50) COLLATE CI_AS CHECK (length(Nombre) <= 50)
);

CREATE TABLE V_TA_BANCOS (
    IdBanco     CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdBanco) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- Article categories.
CREATE TABLE V_TA_CATEGORIA (
    IdCategoria CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdCategoria) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE V_TA_COLORES (
    Color       VARCHAR(25) NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Color) <= 25),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- Sale and purchase conditions, and their instalments.
CREATE TABLE V_TA_CPRA_VTA (
    IdCond_Cpra_Vta CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdCond_Cpra_Vta) <= 4),
    Descripcion     VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Dias            INT DEFAULT 0
);

CREATE TABLE V_TA_CPRA_VTADIAS (
    IdCond_Cpra_Vta CHAR(4) NOT NULL COLLATE CI_AS CHECK (length(IdCond_Cpra_Vta) <= 4),
    Secuencia       INT     NOT NULL,
    Dias            INT DEFAULT 0,
    Porcentaje      FLOAT DEFAULT 0,
    PRIMARY KEY (IdCond_Cpra_Vta, Secuencia)
);

CREATE TABLE V_TA_MOTIVOCPRA (
    IdMotivoCpra CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdMotivoCpra) <= 4),
    Descripcion  VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE V_TA_MOTIVOVTA (
    IdMotivoVta CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdMotivoVta) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE V_TA_MOTIVOSTOCK (
    IdMotivoStock CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdMotivoStock) <= 4),
    Descripcion   VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- Ledger accounts of purchases and sales by reason and VAT condition.
CREATE TABLE V_TA_INPUT_COMPRAS (
    IdMotivoCpra CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdMotivoCpra) <= 4),
    CondIva      CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(CondIva) <= 4),
    Cuenta       VARCHAR(15) COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    PRIMARY KEY (IdMotivoCpra, CondIva)
);

CREATE TABLE V_TA_INPUT_VENTAS (
    IdMotivoVta CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(IdMotivoVta) <= 4),
    CondIva     CHAR(4)     NOT NULL COLLATE CI_AS CHECK (length(CondIva) <= 4),
    Cuenta      VARCHAR(15) COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    PRIMARY KEY (IdMotivoVta, CondIva)
);

CREATE TABLE V_TA_ORIGEN (
    IdOrigen    CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdOrigen) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_CCOSTO (
    Codigo      VARCHAR(10) NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 10),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

-- VAT conditions (1 registered, 4 exempt, 5 final consumer ...).
CREATE TABLE TA_CONDIVA (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_CUENTASIVA (
    CFI_IVARI   VARCHAR(15) NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(CFI_IVARI) <= 15),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_ESTADOS (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_PAISES (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_TIPODOCUMENTO (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);

CREATE TABLE TA_TIPOVEHICULO (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);
