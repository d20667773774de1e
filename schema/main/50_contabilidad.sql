-- Accounting entries and daily account totals, with their synonyms.

CREATE TABLE MV_ASIENTOS (
    Cuenta           VARCHAR(15)  NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Secuencia        INT          NOT NULL,
    TC               CHAR(4)      NOT NULL COLLATE CI_AS CHECK (length(TC) <= 4),
    Sucursal         VARCHAR(5)   NOT NULL COLLATE CI_AS CHECK (length(Sucursal) <= 5),
    Numero           VARCHAR(10)  NOT NULL COLLATE CI_AS CHECK (length(Numero) <= 10),
    Letra            VARCHAR(1)   NOT NULL COLLATE CI_AS CHECK (length(Letra) <= 1),
    "Numero Asiento" INT          NOT NULL,
    Mes_Operativo    INT          NOT NULL,
    Periodo          INT,
    Fecha            DATETIME,
    Detalle          VARCHAR(100) COLLATE CI_AS CHECK (length(Detalle) <= 100),
    Importe          MONEY DEFAULT 0,
    PRIMARY KEY (Cuenta, Secuencia, TC, Sucursal, Numero, Letra, "Numero Asiento", Mes_Operativo)
);

CREATE TABLE AC_CUENTASDIARIO (
    Cuenta VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Fecha  DATETIME    NOT NULL,
    Debe   MONEY DEFAULT 0,
    Haber  MONEY DEFAULT 0,
    PRIMARY KEY (Cuenta, Fecha)
);

CREATE TABLE AC_CUENTASDIARIO_CCOSTO (
    Cuenta VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Fecha  DATETIME    NOT NULL,
    CCosto VARCHAR(10) NOT NULL COLLATE CI_AS CHECK (length(CCosto) <= 10),
    Debe   MONEY DEFAULT 0,
    Haber  MONEY DEFAULT 0,
    PRIMARY KEY (Cuenta, Fecha, CCosto)
);

CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
INSERT INTO ado_view_keys VALUES ('SS_MV_ASIENTOS',
    'Cuenta,Secuencia,TC,Sucursal,Numero,Letra,Numero Asiento,Mes_Operativo');

CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
INSERT INTO ado_view_keys VALUES ('SS_AC_CUENTASDIARIO', 'Cuenta,Fecha');

CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;
INSERT INTO ado_view_keys VALUES ('SS_AC_CUENTAS_DIARIO_CCOSTO', 'Cuenta,Fecha,CCosto');

-- Positions (a tree of codes like the families).
CREATE TABLE MA_POSICIONES (
    IdPosicion  VARCHAR(10) NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(IdPosicion) <= 10),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50)
);
