-- Statistics database: its own settings table (command timeout of the main
-- connection, remote statistics servers). Same conventions as the other
-- folders; see pos/00_metadata.sql.

CREATE TABLE ado_view_keys (
    view_name   TEXT PRIMARY KEY COLLATE CI_AS,
    key_columns TEXT NOT NULL COLLATE CI_AS
);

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
