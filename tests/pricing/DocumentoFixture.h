#pragma once
// A document window's three grids (services, articles, other concepts) for
// the line and document totals, with helpers to fill lines by column.

#include <initializer_list>
#include <string>
#include <utility>

#include "forms/Form.h"

#include "PricingFixture.h"

namespace pricing_test {

class Comprobante : public forms::Form {
public:
    Comprobante() : forms::Form("Comprobante") {
        for (forms::FlexGrid* g : {&MSFlexGrid1, &MSFlexGrid2, &MSFlexGrid3}) {
            g->SetCols(120);
            g->SetRows(1);
        }
    }
    forms::FlexGrid& MSFlexGrid1 = New<forms::FlexGrid>("MSFlexGrid1");
    forms::FlexGrid& MSFlexGrid2 = New<forms::FlexGrid>("MSFlexGrid2");
    forms::FlexGrid& MSFlexGrid3 = New<forms::FlexGrid>("MSFlexGrid3");

    // Adds a line with the given cells; returns its row.
    static int Linea(forms::FlexGrid& g, std::initializer_list<std::pair<int, const char*>> celdas) {
        const int fila = g.Rows();
        g.SetRows(fila + 1);
        for (const auto& [col, texto] : celdas) g.SetTextMatrix(fila, col, texto);
        g.SetRow(fila);
        return fila;
    }
};

}  // namespace pricing_test
