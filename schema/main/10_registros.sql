-- Main suite database: logs, audit rows, menu and per-user window values.
-- Loaded after the point-of-sale folder, whose tables the main database holds too.

-- One row a program run: entry at start-up, Egreso at the exit.
CREATE TABLE Control_Acceso (
    Id            INTEGER PRIMARY KEY,
    Maquina       VARCHAR(50)  COLLATE CI_AS CHECK (length(Maquina) <= 50),
    Usuario       VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    Formulario    VARCHAR(50)  COLLATE CI_AS CHECK (length(Formulario) <= 50),
    Tarea         VARCHAR(100) COLLATE CI_AS CHECK (length(Tarea) <= 100),
    Ingreso       DATETIME,
    Egreso        DATETIME,
    NombreUsuario VARCHAR(50)  COLLATE CI_AS CHECK (length(NombreUsuario) <= 50)
);

-- Statements that failed.
CREATE TABLE AUX_ERR (
    Id          INTEGER PRIMARY KEY,
    Proceso     VARCHAR(255) COLLATE CI_AS CHECK (length(Proceso) <= 255),
    Fecha       DATETIME,
    Error       INT,
    Descripcion VARCHAR(250) COLLATE CI_AS CHECK (length(Descripcion) <= 250),
    Sql         TEXT COLLATE CI_AS,
    PC          VARCHAR(50)  COLLATE CI_AS CHECK (length(PC) <= 50),
    Usuario     VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50)
);

-- Changes stored in this database and still owed to the points of sale and
-- the group server: written with the row they copy, removed once every
-- target has the change or AUX_ERR names the miss. The program makes the
-- table in a database that lacks it.
CREATE TABLE AUX_REPLICA (
    Nota      VARCHAR(40)   COLLATE CI_AS NOT NULL PRIMARY KEY CHECK (length(Nota) <= 40),
    Fecha     DATETIME,
    Tabla     VARCHAR(128)  COLLATE CI_AS NOT NULL CHECK (length(Tabla) <= 128),
    Operacion INT           NOT NULL,
    Clave1    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave1) <= 255),
    Clave2    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave2) <= 255),
    Clave3    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave3) <= 255),
    Clave4    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave4) <= 255),
    Clave5    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave5) <= 255),
    Clave6    VARCHAR(255)  COLLATE CI_AS CHECK (length(Clave6) <= 255),
    Condicion VARCHAR(4000) COLLATE CI_AS CHECK (length(Condicion) <= 4000),
    PC        VARCHAR(50)   COLLATE CI_AS CHECK (length(PC) <= 50),
    Usuario   VARCHAR(50)   COLLATE CI_AS CHECK (length(Usuario) <= 50)
);

-- Actions on documents and failed logins. Tipo_accion: 'A' new, 'M' changed,
-- 'B' removed, 'ER' error.
CREATE TABLE V_MV_CPTEACCIONES (
    Id            INTEGER PRIMARY KEY,
    TC            CHAR(4)      COLLATE CI_AS CHECK (length(TC) <= 4),
    IdComprobante VARCHAR(20)  COLLATE CI_AS CHECK (length(IdComprobante) <= 20),
    IdComplemento INT DEFAULT 0,
    Tipo_accion   VARCHAR(2)   COLLATE CI_AS CHECK (length(Tipo_accion) <= 2),
    FechaHora     DATETIME,
    Usuario       VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    PC            VARCHAR(50)  COLLATE CI_AS CHECK (length(PC) <= 50),
    SystemUser    VARCHAR(255) COLLATE CI_AS CHECK (length(SystemUser) <= 255),
    Proceso       VARCHAR(255) COLLATE CI_AS CHECK (length(Proceso) <= 255),
    ProcesoLote   VARCHAR(25)  COLLATE CI_AS CHECK (length(ProcesoLote) <= 25),
    Cuenta        VARCHAR(15)  COLLATE CI_AS CHECK (length(Cuenta) <= 15)
);

-- Saved values of window controls, per window, user and control; the reader
-- takes the lowest id.
CREATE TABLE TA_CONFIG_FORM (
    id         INTEGER PRIMARY KEY,
    Formulario VARCHAR(100) COLLATE CI_AS CHECK (length(Formulario) <= 100),
    Usuario    VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50),
    TipoObjeto VARCHAR(50)  COLLATE CI_AS CHECK (length(TipoObjeto) <= 50),
    Nombre     VARCHAR(50)  COLLATE CI_AS CHECK (length(Nombre) <= 50),
    Propiedad  VARCHAR(50)  COLLATE CI_AS CHECK (length(Propiedad) <= 50),
    DataField  VARCHAR(50)  COLLATE CI_AS CHECK (length(DataField) <= 50),
    Valor      TEXT COLLATE CI_AS
);
CREATE INDEX IX_TA_CONFIG_FORM_Ventana ON TA_CONFIG_FORM (Formulario, Usuario, Nombre);

-- Menu entries; Proceso holds the command of the entry, with the program's name.
CREATE TABLE TA_MENU (
    Menu    VARCHAR(50)  NOT NULL COLLATE CI_AS CHECK (length(Menu) <= 50),
    Clave   VARCHAR(50)  NOT NULL COLLATE CI_AS CHECK (length(Clave) <= 50),
    Proceso VARCHAR(255) COLLATE CI_AS CHECK (length(Proceso) <= 255),
    Nombre  VARCHAR(100) COLLATE CI_AS CHECK (length(Nombre) <= 100),
    PRIMARY KEY (Menu, Clave)
);

-- Articles the operator reported missing from the shelves.
CREATE TABLE V_MV_FALTANTES (
    Id          INTEGER PRIMARY KEY,
    FechaHora   DATETIME,
    IdArticulo  VARCHAR(25)  COLLATE CI_AS CHECK (length(IdArticulo) <= 25),
    Descripcion VARCHAR(150) COLLATE CI_AS CHECK (length(Descripcion) <= 150),
    Usuario     VARCHAR(50)  COLLATE CI_AS CHECK (length(Usuario) <= 50)
);
