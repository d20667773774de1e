-- Main suite database: logs, audit rows, menu and per-user window values.
-- Loaded after the point-of-sale folder, whose tables the main database holds too.

-- One row a program run: entry at start-up, Egreso at the exit.
CREATE TABLE Control_Acceso (
    Id            INTEGER PRIMARY KEY,
    Maquina       VARCHAR(50)  COLLATE CI_AS,
    Usuario       VARCHAR(50)  COLLATE CI_AS,
    Formulario    VARCHAR(50)  COLLATE CI_AS,
    Tarea         VARCHAR(100) COLLATE CI_AS,
    Ingreso       DATETIME,
    Egreso        DATETIME,
    NombreUsuario VARCHAR(50)  COLLATE CI_AS
);

-- Statements that failed.
CREATE TABLE AUX_ERR (
    Id          INTEGER PRIMARY KEY,
    Proceso     VARCHAR(255) COLLATE CI_AS,
    Fecha       DATETIME,
    Error       INT,
    Descripcion VARCHAR(250) COLLATE CI_AS,
    Sql         TEXT COLLATE CI_AS,
    PC          VARCHAR(50)  COLLATE CI_AS,
    Usuario     VARCHAR(50)  COLLATE CI_AS
);

-- Actions on documents and failed logins. Tipo_accion: 'A' new, 'M' changed,
-- 'B' removed, 'ER' error.
CREATE TABLE V_MV_CPTEACCIONES (
    Id            INTEGER PRIMARY KEY,
    TC            CHAR(4)      COLLATE CI_AS,
    IdComprobante VARCHAR(20)  COLLATE CI_AS,
    IdComplemento INT DEFAULT 0,
    Tipo_accion   VARCHAR(2)   COLLATE CI_AS,
    FechaHora     DATETIME,
    Usuario       VARCHAR(50)  COLLATE CI_AS,
    PC            VARCHAR(50)  COLLATE CI_AS,
    SystemUser    VARCHAR(255) COLLATE CI_AS,
    Proceso       VARCHAR(255) COLLATE CI_AS,
    ProcesoLote   VARCHAR(25)  COLLATE CI_AS,
    Cuenta        VARCHAR(15)  COLLATE CI_AS
);

-- Saved values of window controls, per window, user and control; the reader
-- takes the lowest id.
CREATE TABLE TA_CONFIG_FORM (
    id         INTEGER PRIMARY KEY,
    Formulario VARCHAR(100) COLLATE CI_AS,
    Usuario    VARCHAR(50)  COLLATE CI_AS,
    TipoObjeto VARCHAR(50)  COLLATE CI_AS,
    Nombre     VARCHAR(50)  COLLATE CI_AS,
    Propiedad  VARCHAR(50)  COLLATE CI_AS,
    DataField  VARCHAR(50)  COLLATE CI_AS,
    Valor      TEXT COLLATE CI_AS
);
CREATE INDEX IX_TA_CONFIG_FORM_Ventana ON TA_CONFIG_FORM (Formulario, Usuario, Nombre);

-- Menu entries; Proceso holds the command of the entry, with the program's name.
CREATE TABLE TA_MENU (
    Menu    VARCHAR(50)  NOT NULL COLLATE CI_AS,
    Clave   VARCHAR(50)  NOT NULL COLLATE CI_AS,
    Proceso VARCHAR(255) COLLATE CI_AS,
    Nombre  VARCHAR(100) COLLATE CI_AS,
    PRIMARY KEY (Menu, Clave)
);

-- Articles the operator reported missing from the shelves.
CREATE TABLE V_MV_FALTANTES (
    Id          INTEGER PRIMARY KEY,
    FechaHora   DATETIME,
    IdArticulo  VARCHAR(25)  COLLATE CI_AS,
    Descripcion VARCHAR(150) COLLATE CI_AS,
    Usuario     VARCHAR(50)  COLLATE CI_AS
);
