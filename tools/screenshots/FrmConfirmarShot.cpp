// The confirmation window for var_screenshot, listing two composed articles
// as it does before the operator authorises their re-costing.

#include <memory>

#include "propagation/FrmConfirmar.h"
#include "qt/Screenshot.h"

namespace {

// Without a database: the rows are put in the list by hand.
class FrmConfirmarMuestra : public FrmConfirmar {
public:
    void Form_Load() override {}
    void Form_Activate() override {}
};

std::unique_ptr<forms::Form> Confirmar() {
    auto f = std::make_unique<FrmConfirmarMuestra>();
    f->Load();
    auto& lista = f->LvwActualizar;
    lista.ColumnHeaders().Add("", "", 0);
    lista.ColumnHeaders().Add("", "Código", 1650);
    lista.ColumnHeaders().Add("", "Descripción", lista.Width() - 1510);
    const char* filas[][2] = {{"9001", "CANASTA DESAYUNO"}, {"9003", "REGALO EMPRESARIAL"}};
    for (const auto& fila : filas) {
        forms::ListItem& item = lista.ListItems().Add("", "");
        item.SetSubItems(1, fila[0]);
        item.SetSubItems(2, fila[1]);
    }
    f->PBActualizando.SetValue(50);
    return f;
}

const bool registrado = (qthost::RegisterScreenshotForm("FrmConfirmar", Confirmar), true);

}  // namespace
