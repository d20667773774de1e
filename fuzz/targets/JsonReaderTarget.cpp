#include "FuzzTargets.h"
#include "product_info/Json.h"

namespace fuzz {
namespace {

bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Walks the tree: every text is UTF-8 and no object or array is deeper than
// the limit. depth is the level v has when it is an object or an array; a
// plain value inside the deepest one opens no level of its own.
void Check(const product_info::JsonValue& v, int depth) {
    using Kind = product_info::JsonValue::Kind;
    if ((v.kind() == Kind::Dictionary || v.kind() == Kind::Collection) && depth > product_info::kJsonMaxNesting)
        Broken("tree deeper than the nesting limit");
    switch (v.kind()) {
        case Kind::Text:
            if (!ValidUtf8(v.text())) Broken("text that is not UTF-8");
            break;
        case Kind::Dictionary:
            for (const auto& [name, member] : v.dictionary()->Members()) {
                if (!ValidUtf8(name)) Broken("member name that is not UTF-8");
                Check(member, depth + 1);
            }
            break;
        case Kind::Collection:
            for (const auto& element : v.collection()->Items()) Check(element, depth + 1);
            break;
        default: break;
    }
}

}  // namespace

// Input: the text of a web-service answer or a script. The reader never
// throws; no tree means exactly "Invalid JSON"; a tree is an object or an
// array within the nesting limit; the error text is UTF-8.
int JsonReader(const uint8_t* data, size_t size) {
    const product_info::JsonValue tree = product_info::ParseJson(Text(data, size));
    const std::string errors = product_info::ObtenerErroresJson();
    if (tree.isEmpty()) {
        if (errors != "Invalid JSON") Broken("no tree without \"Invalid JSON\": " + errors);
        return 0;
    }
    if (!tree.dictionary() && !tree.collection()) Broken("tree that is neither object nor array");
    if (!ValidUtf8(errors)) Broken("error text that is not UTF-8");
    Check(tree, 1);
    return 0;
}

}  // namespace fuzz
