-- Points of sale, exchange rates and pricing policies.

-- Replication targets. Rows with INTERNET = 0 and BAJA = 0 are served, in
-- CODIGO order; an OL_Excepto flag set keeps its group of tables away. The
-- reachability test writes CONECTADO, ULTIMA_DETECCION and the PEND_ flags.
CREATE TABLE V_TA_TPV (
    Codigo              CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion         VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Server              VARCHAR(100) COLLATE CI_AS CHECK (length(Server) <= 100),
    Dbname              VARCHAR(100) COLLATE CI_AS CHECK (length(Dbname) <= 100),
    Usuario             VARCHAR(50) COLLATE CI_AS CHECK (length(Usuario) <= 50),
    PassWord            VARCHAR(50) COLLATE CI_AS CHECK (length(PassWord) <= 50),
    Internet            BIT DEFAULT 0,
    Baja                BIT DEFAULT 0,
    OL_ExceptoArticulos BIT DEFAULT 0,
    OL_ExceptoPrecios   BIT DEFAULT 0,
    OL_ExceptoCuentas   BIT DEFAULT 0,
    OL_ExceptoTablas    BIT DEFAULT 0,
    Conectado           BIT DEFAULT 0,
    Ultima_Deteccion    DATETIME,
    Pend_Clientes       BIT DEFAULT 0,
    Pend_Proveedores    BIT DEFAULT 0,
    Pend_Tablas         BIT DEFAULT 0,
    Pend_Articulos      BIT DEFAULT 0,
    Pend_Precios        BIT DEFAULT 0
);

-- Quotations: Moneda1 to Moneda5 hold the rate of each currency code.
CREATE TABLE TA_COTIZACION (
    Id         INTEGER PRIMARY KEY,
    Fecha_Hora DATETIME NOT NULL UNIQUE,
    Moneda1    MONEY DEFAULT 1,
    Moneda2    MONEY DEFAULT 0,
    Moneda3    MONEY DEFAULT 0,
    Moneda4    MONEY DEFAULT 0,
    Moneda5    MONEY DEFAULT 0
);

-- Pricing policies: the percentage over the cost of each sale price class.
CREATE TABLE V_TA_POLITICAPRECIOS (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Clase1      FLOAT DEFAULT 0,
    Clase2      FLOAT DEFAULT 0,
    Clase3      FLOAT DEFAULT 0,
    Clase4      FLOAT DEFAULT 0,
    Clase5      FLOAT DEFAULT 0,
    Clase6      FLOAT DEFAULT 0,
    Clase7      FLOAT DEFAULT 0,
    Clase8      FLOAT DEFAULT 0
);
