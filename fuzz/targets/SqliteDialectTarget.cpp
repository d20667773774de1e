#include "FuzzTargets.h"
#include "ado/Dialect.h"

namespace fuzz {

// Any text either translates or is refused as the server refuses it.
int SqliteDialect(const uint8_t* data, size_t size) {
    using namespace ado::detail;
    static const auto dialect = Dialect::Create("sqlite", DateOrder::DMY);
    static const SchemaHints hints = [] {
        SchemaHints h;
        h.textColumns = {"descripcion", "idarticulo", "codigo", "usuario", "nombre"};
        h.dateColumns = {"fecha", "fhultimocosto"};
        return h;
    }();
    try {
        (void)dialect->Translate(Text(data, size), hints, "OSTRANA");
    } catch (const RefusedBatch&) {
    }
    return 0;
}

}  // namespace fuzz
