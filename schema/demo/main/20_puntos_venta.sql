-- Points of sale, exchange rates, pricing policies and the menu.

-- POS1 takes every table group, POS2 no price lists, POS3 is out of service.
-- Usuario and PassWord are demo values.
INSERT INTO V_TA_TPV (Codigo, Descripcion, Server, Dbname, Usuario, PassWord, Internet,
        Baja, OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, OL_ExceptoTablas,
        Conectado) VALUES
    ('   1', 'PUNTO DE VENTA CENTRO', 'LOCAL', 'POS1', 'demo', 'demo', 0, 0, 0, 0, 0, 0, 1),
    ('   2', 'PUNTO DE VENTA NORTE', 'LOCAL', 'POS2', 'demo', 'demo', 0, 0, 0, 1, 0, 0, 1),
    ('   3', 'PUNTO DE VENTA CERRADO', 'LOCAL', 'POS3', 'demo', 'demo', 0, 1, 0, 0, 0, 0, 0);

-- Rates of the first working day of each month; Moneda1 is the local currency.
INSERT INTO TA_COTIZACION (Fecha_Hora, Moneda1, Moneda2, Moneda3, Moneda4, Moneda5)
WITH RECURSIVE mes(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM mes WHERE n < 17)
SELECT datetime('2024-01-02 10:00:00', '+' || n || ' months'), 1,
       810 + 12.5 * n, 880 + 13 * n, 165 + 2.25 * n, 20.5 + 0.3 * n
FROM mes;

INSERT INTO V_TA_POLITICAPRECIOS (Codigo, Descripcion, Clase1, Clase2, Clase3, Clase4,
        Clase5, Clase6, Clase7, Clase8) VALUES
    ('   1', 'POLITICA ESTANDAR', 35, 48.5, 20, 28, 15, 0, 0, 0),
    ('   2', 'POLITICA MAYORISTA', 20, 32, 12, 18, 10, 0, 0, 0),
    ('   3', 'LIQUIDACION', 10, 21, 5, 8, 5, 0, 0, 0);

INSERT INTO TA_MENU (Menu, Clave, Proceso, Nombre) VALUES
    ('ARTICULOS', 'VAR-PRECIOS', 'SHELL:variaciones', 'Variaciones de Precios');
