-- Documents of several types, dates and states for the voucher lookup.
-- Sales-side TC codes are right-aligned to 4; the stock movements and the
-- applications of the transport list keep them unpadded, as the suite does.

INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Id, Cuenta, Nombre, Fecha, Importe,
        Anulada, Aprobado, Finalizada, Bloqueada, Complementario, Observaciones, Comentarios,
        FechaPreparacion, FechaHora_Grabacion) VALUES
    ('  FC', 'F-0001', 1, 1, 'CL001', 'ALFA SA',    '2025-03-01 00:00:00', 100,  0, 1, 1, 0, 0, 'obs f1', 'urgente', NULL, '2025-03-01 10:15:00'),
    ('  FC', 'F-0002', 0, 2, 'CL002', 'BETA SRL',   '2025-03-05 00:00:00', 20,   1, 1, 1, 0, 0, 'anulada por error', NULL, NULL, NULL),
    ('  FC', 'F-0003', 0, 3, 'CL003', 'GAMMA',      '2025-02-20 00:00:00', 300,  0, 0, 1, 0, 0, NULL, NULL, NULL, NULL),
    ('  RM', 'R-0001', 4, 4, 'CL001', 'ALFA SA',    '2025-03-02 00:00:00', 50,   0, 1, 0, 0, 0, 'pendiente', NULL, NULL, '2025-03-02 09:00:00'),
    ('  RM', 'R-0002', 0, 5, 'CL002', 'BETA SRL',   '2025-03-03 00:00:00', 60,   0, 1, 1, 0, 0, NULL, NULL, NULL, NULL),
    ('  RM', 'R-0003', 0, 6, 'CL003', 'GAMMA',      '2025-03-04 00:00:00', 70,   0, 1, 0, 0, 1, NULL, NULL, NULL, NULL),
    ('  NP', 'N-0001', 0, 7, 'CL001', 'ALFA SA',    '2025-03-06 00:00:00', 80,   0, 0, 0, 0, 0, NULL, 'preparar', '2025-03-07 00:00:00', NULL),
    ('  NP', 'N-0002', 0, 8, 'CL002', 'BETA SRL',   '2025-03-08 00:00:00', 90,   0, 0, 0, 0, 0, 'sin preparar', NULL, NULL, NULL),
    ('  PR', 'P-0001', 0, 9, 'CL001', 'ALFA SA',    '2025-03-01 00:00:00', 110,  0, 1, 0, 0, 0, NULL, 'precio especial', NULL, NULL),
    ('  PR', 'P-0002', 0, 10, 'CL002', 'BETA SRL',  '2025-01-01 00:00:00', 120,  0, 0, 0, 0, 0, NULL, NULL, NULL, NULL),
    ('  OT', 'O-0001', 2, 11, 'CL001', 'ALFA SA',   '2025-03-02 00:00:00', 130,  0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
    ('  OT', 'O-0002', 0, 12, 'CL002', 'BETA SRL',  '2025-03-03 00:00:00', 140,  0, 1, 1, 0, 0, NULL, NULL, NULL, NULL),
    ('  FP', 'FP-0001', 0, 13, 'CL001', 'ALFA SA',  '2025-03-04 00:00:00', 150,  0, 1, 0, 0, 0, NULL, NULL, NULL, NULL),
    ('  ND', 'D-0001', 0, 14, 'CL003', 'GAMMA',     '2025-03-09 00:00:00', 15,   0, 1, 1, 0, 0, NULL, NULL, NULL, NULL);

INSERT INTO C_MV_CPTE (TC, IdComprobante, Cuenta, Id, Nombre, Fecha, Importe, Anulada, Aprobado,
        Finalizado, Garantia, Comentarios) VALUES
    ('  OC', 'OC-0001', 'PR001', 1, 'DIST AURORA',  '2025-03-01 00:00:00', 500, 0, 1, 0, 0, 'mensual'),
    ('  OC', 'OC-0002', 'PR002', 2, 'MAYORISTA',    '2025-03-02 00:00:00', 600, 0, 1, 0, 1, NULL),
    ('  OC', 'OC-0003', 'PR001', 3, 'DIST AURORA',  '2025-03-03 00:00:00', 700, 0, 0, 0, 0, NULL),
    (' FCC', 'A-0001',  'PR001', 4, 'DIST AURORA',  '2025-03-04 00:00:00', 800, 1, 1, 1, 0, NULL),
    (' RMC', 'RC-0001', 'PR002', 5, 'MAYORISTA',    '2025-03-05 00:00:00', 900, 0, 1, 0, 0, NULL),
    (' RMC', 'RC-0002', 'PR002', 6, 'MAYORISTA',    '2025-03-06 00:00:00', 950, 0, 1, 1, 0, NULL);

INSERT INTO V_MV_CPTETERCEROS (TC, IdComprobante, IdComplemento, Cuenta, Detalle, Id, Fecha,
        FechaEnviado, FechaRecibido) VALUES
    ('  T3', 'T-0002', 0, 'CL001', 'BALANZA', 2, '2025-03-02 00:00:00', '2025-03-03 00:00:00', NULL),
    ('  T3', 'T-0001', 0, 'CL002', 'SCANNER', 1, '2025-03-01 00:00:00', NULL, NULL);

INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, TC, Sucursal, Numero, Letra, "Numero Asiento",
        Mes_Operativo, Periodo, Fecha, Detalle, Importe) VALUES
    ('PR001',  1, 'NCPE', '0003', '00000099', 'A', 1, 3, 2025, '2025-03-05 00:00:00', 'BONIFICACION', 150),
    ('5.1.01', 2, 'NCPE', '0003', '00000099', 'A', 1, 3, 2025, '2025-03-05 00:00:00', 'BONIFICACION', -150),
    ('PR002',  1, 'NCPE', '0001', '00000010', 'B', 2, 3, 2025, '2025-03-06 00:00:00', 'DEVOLUCION', 40);

INSERT INTO MA_CUENTAS (Codigo, Razon_Social, TipoVista) VALUES
    ('PR001', 'DISTRIBUIDORA AURORA S.R.L.', 'PR');

-- The receipt of order OC-0001 and a delivery note on its way to be invoiced.
INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, IdArticulo, Cantidad, Fecha,
        CuentaProveedor, IdViaje, Revisado, TC_Origen, IdComprobante_Origen) VALUES
    ('IR', 'IR-0009', 0, 1, 'A1', 5, '2025-03-03 00:00:00', 'PR001', NULL, 0, 'OC', 'OC-0001'),
    ('RM', 'R-0001',  4, 1, 'A1', -2, '2025-03-02 00:00:00', 'PR009', 'TTE', 0, NULL, NULL),
    ('RM', 'R-0001',  4, 2, 'A2', -1, '2025-03-02 00:00:00', 'PR009', 'TTE', 0, NULL, NULL),
    ('RM', 'R-0002',  0, 1, 'A1', -1, '2025-03-03 00:00:00', 'PR009', 'TTE', 1, NULL, NULL);

INSERT INTO MV_APLICACION (Cuenta, TC, Sucursal, Numero, Letra, TCO_Origen, IdComprobante_Origen) VALUES
    ('CL001', 'FC', '0001', '00000001', 'A', 'RM', 'R-0001'),
    ('CL002', 'FC', '0001', '00000002', 'A', 'RM', 'R-0002');

-- Order N-0001 is prepared (a finished picking with quantity to invoice).
INSERT INTO mv_preparacion (IdPreparacion, Fecha, Fecha_Finalizacion) VALUES (1, '2025-03-07 00:00:00', '2025-03-07 12:00:00');
INSERT INTO mv_preparacion_detalles (IdPreparacion, TC, IdComprobante, IdArticulo, Cantidad) VALUES (1, '  NP', 'N-0001', 'A1', 5);
INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Secuencia, Cantidad, CantidadAFacturar) VALUES
    ('  NP', 'N-0001', 0, 'A1', 1, 5, 5),
    ('  NP', 'N-0002', 0, 'A1', 1, 5, 5);
