-- Services priced by the hour: a service exempt from VAT.
ALTER TABLE V_TA_TAREAS ADD COLUMN Exento BIT DEFAULT 0;
