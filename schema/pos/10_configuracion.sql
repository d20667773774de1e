-- Settings, users and currencies.

-- One setting a row. Nearly every setting is in group 'DATOS' and is read by
-- key alone; colours and sizes of articles are rows here too (Descripcion
-- holds their number).
CREATE TABLE TA_CONFIGURACION (
    Grupo           VARCHAR(50)  NOT NULL DEFAULT 'DATOS' COLLATE CI_AS CHECK (length(Grupo) <= 50),
    Clave           VARCHAR(100) NOT NULL COLLATE CI_AS CHECK (length(Clave) <= 100),
    Valor           VARCHAR(255) COLLATE CI_AS CHECK (length(Valor) <= 255),
    ValorAux        TEXT COLLATE CI_AS,
    PoliticaNegocio BIT DEFAULT 0,
    Descripcion     VARCHAR(255) COLLATE CI_AS CHECK (length(Descripcion) <= 255),
    PRIMARY KEY (Grupo, Clave)
);
CREATE INDEX IX_TA_CONFIGURACION_Clave ON TA_CONFIGURACION (Clave);

-- Application users, one row a user and program family (Sistema 'OSTR' or
-- 'mq731hx'; 'VELMOR' for that program alone). PassWord holds the suite
-- library's encoding of the password, never the password itself.
-- Administrador is numeric: the administrator test reads it as a number.
CREATE TABLE TA_USUARIOS (
    Nombre        VARCHAR(50)  NOT NULL COLLATE CI_AS CHECK (length(Nombre) <= 50),
    Sistema       VARCHAR(20)  NOT NULL DEFAULT 'OSTR' COLLATE CI_AS CHECK (length(Sistema) <= 20),
    Grupo         VARCHAR(50)  COLLATE CI_AS CHECK (length(Grupo) <= 50),
    PassWord      VARCHAR(100) COLLATE CI_AS CHECK (length(PassWord) <= 100),
    Administrador SMALLINT DEFAULT 0,
    UNegocio      CHAR(4)      COLLATE CI_AS CHECK (length(UNegocio) <= 4),
    clasepusa     VARCHAR(50)  COLLATE CI_AS CHECK (length(clasepusa) <= 50),
    verproforma   BIT DEFAULT 0,
    V_Descuentos  BIT,
    PRIMARY KEY (Nombre, Sistema)
);

-- Menu tasks a user may run (keys of TA_MENU).
CREATE TABLE TA_TAREAS (
    Usuario VARCHAR(50) NOT NULL COLLATE CI_AS CHECK (length(Usuario) <= 50),
    Sistema VARCHAR(20) NOT NULL DEFAULT 'OSTR' COLLATE CI_AS CHECK (length(Sistema) <= 20),
    Tarea   VARCHAR(50) NOT NULL COLLATE CI_AS CHECK (length(Tarea) <= 50),
    PRIMARY KEY (Usuario, Sistema, Tarea)
);

-- Currencies; '   1' is the local one.
CREATE TABLE TA_MONEDAS (
    Codigo      CHAR(4)     NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 4),
    Descripcion VARCHAR(50) COLLATE CI_AS CHECK (length(Descripcion) <= 50),
    Simbolo     VARCHAR(5)  COLLATE CI_AS CHECK (length(Simbolo) <= 5)
);
