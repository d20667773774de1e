-- Accounts: customers (TipoVista 'CL'), suppliers ('PR') and ledger accounts.

CREATE TABLE MA_CUENTAS (
    Codigo           VARCHAR(15)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 15),
    CodigoOpcional   VARCHAR(15)  COLLATE CI_AS CHECK (length(CodigoOpcional) <= 15),
    Descripcion      VARCHAR(100) COLLATE CI_AS CHECK (length(Descripcion) <= 100),
    Razon_Social     VARCHAR(100) COLLATE CI_AS CHECK (length(Razon_Social) <= 100),
    TipoVista        VARCHAR(2)   COLLATE CI_AS CHECK (length(TipoVista) <= 2),
    Contacto         VARCHAR(50)  COLLATE CI_AS CHECK (length(Contacto) <= 50),
    Numero_Documento VARCHAR(20)  COLLATE CI_AS CHECK (length(Numero_Documento) <= 20),
    Cuit             VARCHAR(20)  COLLATE CI_AS CHECK (length(Cuit) <= 20),
    CondIva          CHAR(4)      COLLATE CI_AS CHECK (length(CondIva) <= 4),
    Domicilio        VARCHAR(100) COLLATE CI_AS CHECK (length(Domicilio) <= 100),
    Localidad        VARCHAR(50)  COLLATE CI_AS CHECK (length(Localidad) <= 50),
    Telefono         VARCHAR(30)  COLLATE CI_AS CHECK (length(Telefono) <= 30),
    Email            VARCHAR(100) COLLATE CI_AS CHECK (length(Email) <= 100),
    IdVendedor       CHAR(4)      COLLATE CI_AS CHECK (length(IdVendedor) <= 4),
    IdCond_Cpra_Vta  CHAR(4)      COLLATE CI_AS CHECK (length(IdCond_Cpra_Vta) <= 4),
    IdLista          CHAR(4)      COLLATE CI_AS CHECK (length(IdLista) <= 4),
    Dada_De_Baja     BIT DEFAULT 0,
    FechaAlta        DATETIME
);
CREATE INDEX IX_MA_CUENTAS_CodigoOpcional ON MA_CUENTAS (CodigoOpcional);

CREATE TABLE MA_CUENTASADIC (
    Codigo        VARCHAR(15)  NOT NULL PRIMARY KEY COLLATE CI_AS CHECK (length(Codigo) <= 15),
    LimiteCredito MONEY DEFAULT 0,
    Observaciones VARCHAR(255) COLLATE CI_AS CHECK (length(Observaciones) <= 255)
);

CREATE TABLE MA_CLAVEPIN (
    Cuenta         VARCHAR(15) NOT NULL COLLATE CI_AS CHECK (length(Cuenta) <= 15),
    Motivo         VARCHAR(50) NOT NULL COLLATE CI_AS CHECK (length(Motivo) <= 50),
    FechaSolicitud DATETIME    NOT NULL,
    ClavePIN       VARCHAR(20) COLLATE CI_AS CHECK (length(ClavePIN) <= 20),
    PRIMARY KEY (Cuenta, Motivo, FechaSolicitud)
);

-- Customers and suppliers as the lookups and the replication name them; rows
-- written through the views land in MA_CUENTAS with their TipoVista.
CREATE VIEW VT_CLIENTES AS
SELECT Codigo, CodigoOpcional, Razon_Social, Contacto, Numero_Documento, Cuit,
       CondIva, Domicilio, Localidad, Telefono, Email, IdVendedor,
       IdCond_Cpra_Vta, IdLista, Dada_De_Baja
FROM MA_CUENTAS WHERE TipoVista = 'CL';
INSERT INTO ado_view_keys VALUES ('VT_CLIENTES', 'Codigo');

CREATE VIEW VT_PROVEEDORES AS
SELECT Codigo, CodigoOpcional, Razon_Social, Contacto, Numero_Documento, Cuit,
       CondIva, Domicilio, Localidad, Telefono, Email, IdVendedor,
       IdCond_Cpra_Vta, IdLista, Dada_De_Baja
FROM MA_CUENTAS WHERE TipoVista = 'PR';
INSERT INTO ado_view_keys VALUES ('VT_PROVEEDORES', 'Codigo');

CREATE TRIGGER VT_CLIENTES_INSERT INSTEAD OF INSERT ON VT_CLIENTES
BEGIN
    INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, Razon_Social,
        TipoVista, Contacto, Numero_Documento, Cuit, CondIva, Domicilio, Localidad,
        Telefono, Email, IdVendedor, IdCond_Cpra_Vta, IdLista, Dada_De_Baja)
    VALUES (NEW.Codigo, NEW.CodigoOpcional, NEW.Razon_Social, NEW.Razon_Social,
        'CL', NEW.Contacto, NEW.Numero_Documento, NEW.Cuit, NEW.CondIva,
        NEW.Domicilio, NEW.Localidad, NEW.Telefono, NEW.Email, NEW.IdVendedor,
        NEW.IdCond_Cpra_Vta, NEW.IdLista, COALESCE(NEW.Dada_De_Baja, 0));
END;

CREATE TRIGGER VT_CLIENTES_UPDATE INSTEAD OF UPDATE ON VT_CLIENTES
BEGIN
    UPDATE MA_CUENTAS SET Codigo = NEW.Codigo, CodigoOpcional = NEW.CodigoOpcional,
        Razon_Social = NEW.Razon_Social, Contacto = NEW.Contacto,
        Numero_Documento = NEW.Numero_Documento, Cuit = NEW.Cuit,
        CondIva = NEW.CondIva, Domicilio = NEW.Domicilio, Localidad = NEW.Localidad,
        Telefono = NEW.Telefono, Email = NEW.Email, IdVendedor = NEW.IdVendedor,
        IdCond_Cpra_Vta = NEW.IdCond_Cpra_Vta, IdLista = NEW.IdLista,
        Dada_De_Baja = NEW.Dada_De_Baja
    WHERE Codigo = OLD.Codigo;
END;

CREATE TRIGGER VT_CLIENTES_DELETE INSTEAD OF DELETE ON VT_CLIENTES
BEGIN
    DELETE FROM MA_CUENTAS WHERE Codigo = OLD.Codigo;
END;

CREATE TRIGGER VT_PROVEEDORES_INSERT INSTEAD OF INSERT ON VT_PROVEEDORES
BEGIN
    INSERT INTO MA_CUENTAS (Codigo, CodigoOpcional, Descripcion, Razon_Social,
        TipoVista, Contacto, Numero_Documento, Cuit, CondIva, Domicilio, Localidad,
        Telefono, Email, IdVendedor, IdCond_Cpra_Vta, IdLista, Dada_De_Baja)
    VALUES (NEW.Codigo, NEW.CodigoOpcional, NEW.Razon_Social, NEW.Razon_Social,
        'PR', NEW.Contacto, NEW.Numero_Documento, NEW.Cuit, NEW.CondIva,
        NEW.Domicilio, NEW.Localidad, NEW.Telefono, NEW.Email, NEW.IdVendedor,
        NEW.IdCond_Cpra_Vta, NEW.IdLista, COALESCE(NEW.Dada_De_Baja, 0));
END;

CREATE TRIGGER VT_PROVEEDORES_UPDATE INSTEAD OF UPDATE ON VT_PROVEEDORES
BEGIN
    UPDATE MA_CUENTAS SET Codigo = NEW.Codigo, CodigoOpcional = NEW.CodigoOpcional,
        Razon_Social = NEW.Razon_Social, Contacto = NEW.Contacto,
        Numero_Documento = NEW.Numero_Documento, Cuit = NEW.Cuit,
        CondIva = NEW.CondIva, Domicilio = NEW.Domicilio, Localidad = NEW.Localidad,
        Telefono = NEW.Telefono, Email = NEW.Email, IdVendedor = NEW.IdVendedor,
        IdCond_Cpra_Vta = NEW.IdCond_Cpra_Vta, IdLista = NEW.IdLista,
        Dada_De_Baja = NEW.Dada_De_Baja
    WHERE Codigo = OLD.Codigo;
END;

CREATE TRIGGER VT_PROVEEDORES_DELETE INSTEAD OF DELETE ON VT_PROVEEDORES
BEGIN
    DELETE FROM MA_CUENTAS WHERE Codigo = OLD.Codigo;
END;
