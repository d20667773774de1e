#pragma once
// The lenient JSON reader of the web-service answers and of the local JSON
// scripts: standard JSON plus single-quoted strings, unquoted member names,
// comments and parentheses between tokens. It never throws: what it cannot
// read is described in a module-wide error text (ObtenerErroresJson) and the
// tree read so far is returned.
//
// Numbers are read with "." as the decimal mark whatever the workstation's
// regional settings, so an answer's 157.30 is never read as 15730. Nesting is
// limited to kJsonMaxNesting levels: a deeper document ends with an error
// instead of exhausting the stack.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Decimal.h"
#include "runtime/Variant.h"

namespace product_info {

inline constexpr int kJsonMaxNesting = 256;

class JsonDictionary;
class JsonCollection;

// An exact decimal of up to 28 significant digits.
struct JsonNumber {
    vb::Decimal value;
    bool operator==(const JsonNumber& o) const { return value.toText() == o.value.toText(); }
};

class JsonValue {
public:
    enum class Kind { Empty, Null, Boolean, Text, Number, Dictionary, Collection };

    JsonValue() = default;
    JsonValue(vb::NullValue) : v_(vb::NullValue{}) {}
    JsonValue(bool b) : v_(b) {}
    JsonValue(std::string s) : v_(std::move(s)) {}
    JsonValue(const char* s) : v_(std::string(s)) {}
    JsonValue(JsonNumber n) : v_(std::move(n)) {}
    JsonValue(std::shared_ptr<JsonDictionary> d) : v_(std::move(d)) {}
    JsonValue(std::shared_ptr<JsonCollection> c) : v_(std::move(c)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isText() const { return kind() == Kind::Text; }
    bool isObject() const { return kind() == Kind::Dictionary || kind() == Kind::Collection; }

    // The dictionary or collection; nullptr for any other kind.
    JsonDictionary* dictionary() const;
    JsonCollection* collection() const;
    const std::string& text() const { return std::get<std::string>(v_); }
    bool boolean() const { return std::get<bool>(v_); }
    const vb::Decimal& number() const { return std::get<JsonNumber>(v_).value; }

    // The value as the language's variant: Empty, Null, Boolean, String, or
    // a number as Currency when it fits four decimals exactly, else Double.
    // Objects raise 13.
    vb::Variant toVariant() const;

    bool operator==(const JsonValue& o) const = default;

private:
    std::variant<std::monostate, vb::NullValue, bool, std::string, JsonNumber,
                 std::shared_ptr<JsonDictionary>, std::shared_ptr<JsonCollection>>
        v_;
};

// Members in the order read; names compared exactly (case-sensitive).
class JsonDictionary {
public:
    int Count() const { return static_cast<int>(members_.size()); }
    bool Exists(std::string_view name) const;
    std::vector<std::string> Keys() const;
    // The member's value; an absent name is added with the empty value, as
    // the scripting dictionary does on a read.
    const JsonValue& Item(const std::string& name);
    // The member's value without adding anything (the empty value when absent).
    const JsonValue& Get(std::string_view name) const;
    // Adds a member; a name already present raises 457.
    void Add(std::string name, JsonValue value);
    // Adds or replaces.
    void Set(const std::string& name, JsonValue value);
    const std::vector<std::pair<std::string, JsonValue>>& Members() const { return members_; }

private:
    std::vector<std::pair<std::string, JsonValue>> members_;
};

// Elements addressed from 1.
class JsonCollection {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises 9 for a position outside 1..Count.
    const JsonValue& Item(int position) const;
    void Add(JsonValue value) { items_.push_back(std::move(value)); }
    const std::vector<JsonValue>& Items() const { return items_; }

private:
    std::vector<JsonValue> items_;
};

// The UTF-8 byte-order mark some servers put before a document.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Reads one document from the start of `text` (UTF-8; a leading byte-order
// mark is skipped): its outermost object or array, or the empty value with
// the error text "Invalid JSON" when the first significant character is
// neither "{" nor "[".
JsonValue ParseJson(std::string_view text);
// The error text of the last ParseJson call ("" when it met no error). Each
// line ends with CR LF, except the lone "Invalid JSON".
std::string ObtenerErroresJson();

}  // namespace product_info
