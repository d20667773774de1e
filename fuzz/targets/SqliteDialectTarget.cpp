#include "FuzzTargets.h"
#include "ado/Dialect.h"
#include "ado/SqlTokens.h"

namespace fuzz {

// Any text either translates or is refused as the server refuses it; its
// select list is read without fault.
int SqliteDialect(const uint8_t* data, size_t size) {
    using namespace ado::detail;
    static const auto dialect = Dialect::Create("sqlite", DateOrder::DMY);
    static const SchemaHints hints = [] {
        SchemaHints h;
        h.textColumns = {"descripcion", "idarticulo", "codigo", "usuario", "nombre"};
        h.dateColumns = {"fecha", "fhultimocosto"};
        return h;
    }();
    const std::string text(Text(data, size));
    (void)WrittenColumnNames(text);
    try {
        (void)dialect->Translate(text, hints, "OSTRANA");
    } catch (const RefusedBatch&) {
    }
    return 0;
}

}  // namespace fuzz
