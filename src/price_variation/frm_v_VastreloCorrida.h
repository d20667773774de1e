#pragma once
// The state of one variation run, shared by the files of the run. Created at
// "GRABAR", dropped at the run's end.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ado/Recordset.h"
#include "price_variation/frm_v_Vastrelo.h"

// Column name and new value, in the order they are written.
using CambiosFila = std::vector<std::pair<std::string, vb::Variant>>;

struct frm_v_Vastrelo::Corrida {
    Modo modo = Modo::Porcentaje;
    double valor = 0;
    double coeficientes[9] = {};   // 1..8
    std::string origen, destino;
    std::string tabla;             // V_MA_ARTICULOS or VT_MA_PRECIOS_ARTICULOS
    bool lista = false;
    bool borrador = false;         // list run of a retail installation that writes drafts
    bool preciosPorBorrador = false;
    bool maestroConIva = false;
    bool clase2ConIva = false;
    int16_t decimales = 0;         // of TxtRedondeo
    std::string idLista;           // FormatoCodigo(trimmed mIdLista, 4)
    std::string soloLista;         // "IDLISTA = ... AND TIPOLISTA = ..." (list runs)
    // The operator's filter as the run began (" where ..." or empty): the
    // row set is opened with it and each row's read tests it again.
    std::string filtro;
    ado::Recordset filas;          // the keys of the rows to vary; their values are read per row
    std::string lecturaLista;      // the keyed read of a list row, as sent (list runs)
    int32_t contador = 0;
    std::string ids;               // "," + id literal per stored row, when consultaFinal
    bool consultaFinal = false;    // the end of the run offers the grid of the updated rows
    std::vector<std::string> modificados;  // ingredients whose cost changed, first noted first
};

struct frm_v_Vastrelo::Fila {
    std::string id;                // IdArticulo as stored
    std::string literal;           // its SQL text literal
    // The article's master row, read in the row's transaction; the row
    // itself in a master run. A list run reads from it only the cost and
    // the VAT data (kMaestroEnLista).
    ado::Recordset maestro;
    ado::Recordset filaLista;      // the list row, read in the row's transaction (list runs)
    vb::Currency costoAntes;
    vb::Currency costoDespues;     // read back once the row is stored
    CambiosFila cambios;           // the row's new values
    CambiosFila borrador;          // the draft row (draft runs)
    // Conditions of the replication of the row and of its draft row (blank
    // when none), noted with the row when it is stored.
    std::string replicaFila, replicaBorrador;

    // Back to a new row (a retried computation starts from nothing).
    void Reinicia() {
        id.clear();
        literal.clear();
        if (maestro.State() == ado::adStateOpen) maestro.Close();
        if (filaLista.State() == ado::adStateOpen) filaLista.Close();
        costoAntes = vb::Currency();
        costoDespues = vb::Currency();
        cambios.clear();
        borrador.clear();
        replicaFila.clear();
        replicaBorrador.clear();
    }

    // The values the row's prices are computed from: the row as it is now,
    // never as the run's row set read it when the run began.
    ado::Recordset& Datos(const Corrida& c) { return c.lista ? filaLista : maestro; }
};
