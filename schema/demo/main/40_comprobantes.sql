-- A few documents for the voucher lookup.

INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Id, Cuenta, Nombre, Fecha, Importe,
        Sucursal, Numero, Letra, Anulada, Aprobado, Finalizada, Bloqueada, Complementario,
        Observaciones, Comentarios, FechaHora_Grabacion) VALUES
    ('  FC', 'A0001-00001001', 0, 1, 'CL003', 'SUPERMERCADO LA ESQUINA S.A.', '2024-06-03 00:00:00', 152300.50, '0001', '00001001', 'A', 0, 1, 1, 0, 0, NULL, 'ENTREGA INMEDIATA', '2024-06-03 11:20:00'),
    ('  FC', 'B0001-00002001', 0, 2, 'CL001', 'CONSUMIDOR FINAL', '2024-06-03 00:00:00', 8450, '0001', '00002001', 'B', 0, 1, 1, 0, 0, NULL, NULL, '2024-06-03 12:05:00'),
    ('  FC', 'B0001-00002002', 0, 3, 'CL004', 'KIOSCO EL PASO', '2024-06-04 00:00:00', 23100, '0001', '00002002', 'B', 1, 1, 1, 0, 0, 'ANULADA POR ERROR', NULL, '2024-06-04 09:40:00'),
    ('  RM', 'R0001-00000501', 0, 4, 'CL003', 'SUPERMERCADO LA ESQUINA S.A.', '2024-06-05 00:00:00', 98000, '0001', '00000501', 'R', 0, 1, 0, 0, 0, 'PENDIENTE DE FACTURAR', NULL, '2024-06-05 16:00:00'),
    ('  NP', 'NP-00000077', 0, 5, 'CL002', 'ALMACEN DON JOSE', '2024-06-06 00:00:00', 45600, '0001', '00000077', NULL, 0, 1, 0, 0, 0, NULL, 'LLAMAR ANTES DE ENTREGAR', '2024-06-06 10:10:00'),
    ('  PR', 'PR-00000012', 0, 6, 'CL005', 'BAR LA PARADA', '2024-06-07 00:00:00', 31250, '0001', '00000012', NULL, 0, 0, 0, 0, 0, NULL, 'VALIDO POR 30 DIAS', '2024-06-07 15:30:00'),
    ('  OT', 'OT-00000003', 0, 7, 'CL003', 'SUPERMERCADO LA ESQUINA S.A.', '2024-06-08 00:00:00', 12000, '0001', '00000003', NULL, 0, 1, 0, 0, 0, 'REPARAR BALANZA', NULL, '2024-06-08 08:45:00');

INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Secuencia,
        Cantidad, CantidadAFacturar, Precio) VALUES
    ('  NP', 'NP-00000077', 0, printf('%25d', 1001), 1, 10, 10, 1200),
    ('  NP', 'NP-00000077', 0, printf('%25d', 1012), 2, 24, 24, 1400);

INSERT INTO C_MV_CPTE (TC, IdComprobante, Cuenta, Id, Nombre, Fecha, Importe, Anulada,
        Aprobado, Finalizado, Garantia, Comentarios, FechaHora_Grabacion) VALUES
    ('  OC', 'OC-00000045', 'PR001', 1, 'DISTRIBUIDORA AURORA S.R.L.', '2024-06-10 00:00:00', 350000, 0, 1, 0, 0, 'REPOSICION MENSUAL', '2024-06-10 09:00:00'),
    (' FCC', 'A0003-00045678', 'PR002', 2, 'MAYORISTA BRISA S.A.', '2024-06-11 00:00:00', 210500, 0, 1, 1, 0, NULL, '2024-06-11 14:00:00'),
    (' RMC', 'R0003-00012345', 'PR003', 3, 'CUMBRE ALIMENTOS S.A.', '2024-06-12 00:00:00', 87000, 0, 1, 0, 0, NULL, '2024-06-12 17:20:00');

INSERT INTO V_MV_CPTETERCEROS (TC, IdComprobante, IdComplemento, Cuenta, Detalle, Id, Fecha,
        FechaEnviado, FechaRecibido) VALUES
    ('  T3', 'T3-00000001', 0, 'CL003', 'BALANZA A SERVICE', 1, '2024-06-08 00:00:00', '2024-06-09 10:00:00', NULL);

INSERT INTO MV_ASIENTOS (Cuenta, Secuencia, TC, Sucursal, Numero, Letra, "Numero Asiento",
        Mes_Operativo, Periodo, Fecha, Detalle, Importe) VALUES
    ('PR002', 1, 'NCPE', '0003', '00000099', 'A', 1, 6, 2024, '2024-06-15 00:00:00', 'NOTA DE CREDITO POR BONIFICACION', 15000),
    ('5.1.01', 2, 'NCPE', '0003', '00000099', 'A', 1, 6, 2024, '2024-06-15 00:00:00', 'NOTA DE CREDITO POR BONIFICACION', -15000);
