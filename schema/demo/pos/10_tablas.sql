-- Demo data shared by the main and the point-of-sale databases: code tables,
-- currencies and users. Every name, tax number and password here is invented.

INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, Pesable) VALUES
    ('   1', 'ALMACEN', 0), ('   2', 'BEBIDAS', 0), ('   3', 'LIMPIEZA', 0),
    ('   4', 'PERFUMERIA', 0), ('   5', 'FIAMBRERIA', 1), ('   6', 'PANADERIA', 1),
    ('   7', 'BAZAR', 0), ('   8', 'LIBRERIA', 0);

INSERT INTO V_TA_TIPOARTICULO (IdTipo, Descripcion) VALUES
    ('   1', 'AURORA'), ('   2', 'BRISA'), ('   3', 'CUMBRE'), ('   4', 'DELTA'),
    ('   5', 'ESTRELLA'), ('   6', 'FARO'), ('   7', 'GAVIOTA'), ('   8', 'HORIZONTE'),
    ('   9', 'IRIS'), ('  10', 'JAGUAR');

INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES
    ('  UD', 'UNIDAD'), ('  KG', 'KILOGRAMO'), ('  GR', 'GRAMO'), ('  LT', 'LITRO'),
    ('  ML', 'MILILITRO'), ('  MT', 'METRO'), ('  CJ', 'CAJA'), ('  M3', 'METRO CUBICO');

INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES
    ('01', 'ALIMENTOS'), ('0101', 'ALMACEN SECO'), ('0102', 'FRESCOS'),
    ('02', 'BEBIDAS'), ('0201', 'CON ALCOHOL'), ('0202', 'SIN ALCOHOL'),
    ('03', 'HOGAR'), ('0301', 'LIMPIEZA'), ('0302', 'BAZAR'),
    ('04', 'CUIDADO PERSONAL'), ('05', 'LIBRERIA');

INSERT INTO V_TA_UNIDADNEGOCIO (Codigo, Descripcion, Razon_Social, Cuit, PDV) VALUES
    ('   1', 'CASA CENTRAL', 'COMERCIAL DEMO S.A.', '30-71234567-1', '0001'),
    ('   2', 'SUCURSAL NORTE', 'COMERCIAL DEMO NORTE', '', '0002');

INSERT INTO V_TA_CAJAS (IdCajas, Descripcion, UNegocio) VALUES
    ('   1', 'CAJA PRINCIPAL', '   1'), ('   2', 'CAJA SUCURSAL', '   2');

INSERT INTO V_TA_DEPOSITO (IdDeposito, Descripcion, Unidad) VALUES
    ('   1', 'DEPOSITO CENTRAL', '   1'), ('   2', 'DEPOSITO NORTE', '   2');

INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES
    ('   1', 'ARMADO', 1500), ('   2', 'EMPAQUE', 900);

INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, CIVA_Excluir3, MinimoNoImponible) VALUES
    ('   1', 'PERCEPCION IVA', 3, '0', 1000),
    ('   2', 'PERCEPCION INGRESOS BRUTOS', 1.5, '0', 0);

INSERT INTO V_TA_STATUS (CodigoEstado, Descripcion, Tipo) VALUES
    ('   1', 'PENDIENTE', 'OT'), ('   2', 'EN CURSO', 'OT'), ('   3', 'TERMINADA', 'OT');

INSERT INTO V_TA_TECNICOS (IdTecnico, Nombre) VALUES
    ('   1', 'CARLOS TECNICO'), ('   2', 'LAURA TECNICA');

INSERT INTO V_TA_VENDEDORES (IdVendedor, Nombre) VALUES
    ('   1', 'ANA VENDEDORA'), ('   2', 'JORGE VENDEDOR');

INSERT INTO V_TA_BANCOS (IdBanco, Descripcion) VALUES
    ('   1', 'BANCO DEMO'), ('   2', 'BANCO EJEMPLO');

INSERT INTO V_TA_CATEGORIA (IdCategoria, Descripcion) VALUES
    ('   1', 'OFERTAS'), ('   2', 'IMPORTADOS'), ('   3', 'ORGANICOS');

INSERT INTO V_TA_COLORES (Color, Descripcion) VALUES
    ('BLANCO', 'BLANCO'), ('NEGRO', 'NEGRO'), ('ROJO', 'ROJO');

INSERT INTO V_TA_CPRA_VTA (IdCond_Cpra_Vta, Descripcion, Dias) VALUES
    ('   1', 'CONTADO', 0), ('   2', 'CUENTA CORRIENTE 30 DIAS', 30);
INSERT INTO V_TA_CPRA_VTADIAS (IdCond_Cpra_Vta, Secuencia, Dias, Porcentaje) VALUES
    ('   2', 1, 30, 100);

INSERT INTO V_TA_MOTIVOCPRA (IdMotivoCpra, Descripcion) VALUES ('   1', 'MERCADERIA');
INSERT INTO V_TA_MOTIVOVTA (IdMotivoVta, Descripcion) VALUES ('   1', 'VENTA DE MERCADERIA');
INSERT INTO V_TA_MOTIVOSTOCK (IdMotivoStock, Descripcion) VALUES
    ('   1', 'AJUSTE DE INVENTARIO'), ('   2', 'ROTURA');
INSERT INTO V_TA_INPUT_COMPRAS (IdMotivoCpra, CondIva, Cuenta) VALUES ('   1', '   1', '5.1.01');
INSERT INTO V_TA_INPUT_VENTAS (IdMotivoVta, CondIva, Cuenta) VALUES ('   1', '   1', '4.1.01');
INSERT INTO V_TA_ORIGEN (IdOrigen, Descripcion) VALUES ('   1', 'NACIONAL'), ('   2', 'IMPORTADO');

INSERT INTO TA_CCOSTO (Codigo, Descripcion) VALUES ('ADM', 'ADMINISTRACION'), ('VTA', 'VENTAS');
INSERT INTO TA_CONDIVA (Codigo, Descripcion) VALUES
    ('   1', 'RESPONSABLE INSCRIPTO'), ('   4', 'EXENTO'), ('   5', 'CONSUMIDOR FINAL'),
    ('   6', 'MONOTRIBUTO');
INSERT INTO TA_CUENTASIVA (CFI_IVARI, Descripcion) VALUES ('2.1.05', 'IVA DEBITO FISCAL');
INSERT INTO TA_ESTADOS (Codigo, Descripcion) VALUES ('   1', 'ACTIVO'), ('   2', 'INACTIVO');
INSERT INTO TA_PAISES (Codigo, Descripcion) VALUES ('   1', 'ARGENTINA'), ('   2', 'URUGUAY');
INSERT INTO TA_TIPODOCUMENTO (Codigo, Descripcion) VALUES ('  80', 'CUIT'), ('  96', 'DNI');
INSERT INTO TA_TIPOVEHICULO (Codigo, Descripcion) VALUES ('   1', 'UTILITARIO'), ('   2', 'CAMION');

INSERT INTO TA_MONEDAS (Codigo, Descripcion, Simbolo) VALUES
    ('   1', 'PESOS', '$'), ('   2', 'DOLARES', 'U$S'), ('   3', 'EUROS', 'EUR'),
    ('   4', 'REALES', 'R$'), ('   5', 'PESOS URUGUAYOS', '$U');

-- Demo users (demo passwords, not secrets): ADMIN / admin, an administrator,
-- and VENDEDOR / vendedor, a restricted user who reads the SS_ synonyms.
-- PassWord holds the suite library's encoding (suite::ClsUtilidades::CodificaTexto).
INSERT INTO TA_USUARIOS (Nombre, Sistema, Grupo, PassWord, Administrador, UNegocio,
                         clasepusa, verproforma, V_Descuentos) VALUES
    ('ADMIN', 'OSTR', 'ADMINISTRADORES', '25274C6190', 1, '   1', '1,2,3,4,5,6,7,8', 1, 1),
    ('VENDEDOR', 'OSTR', 'VENTAS', '32264F6C9BCEE74E', 0, '   2', '1,2', 0, 0);

INSERT INTO TA_TAREAS (Usuario, Sistema, Tarea) VALUES
    ('ADMIN', 'OSTR', 'VAR-PRECIOS'), ('VENDEDOR', 'OSTR', 'VAR-PRECIOS');
