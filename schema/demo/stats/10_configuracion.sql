-- Settings of the demo statistics database. The remote statistics servers
-- point back to this same database; login values are demo values.
INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES
    ('BaseDeDatos', 'TIMEOUT', '30'),
    ('DATOS', 'GRSERVER', 'LOCAL'),
    ('DATOS', 'GRDBNAME', 'ESTADISTICAS'),
    ('DATOS', 'GRUSER', 'demo'),
    ('DATOS', 'GRPASS', 'demo'),
    ('DATOS', 'GRSERVER1', 'LOCAL'),
    ('DATOS', 'GRDBNAME1', 'ESTADISTICAS'),
    ('DATOS', 'GRUSER1', 'demo'),
    ('DATOS', 'GRPASS1', 'demo');
