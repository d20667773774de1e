#include "FuzzTargets.h"
#include "product_info/Json.h"
#include "runtime/Errors.h"

namespace fuzz {

// Any text reads as a document or as the empty value with an error text.
int JsonReader(const uint8_t* data, size_t size) {
    try {
        (void)product_info::ParseJson(Text(data, size));
        (void)product_info::ObtenerErroresJson();
    } catch (const vb::RuntimeError&) {
    }
    return 0;
}

}  // namespace fuzz
