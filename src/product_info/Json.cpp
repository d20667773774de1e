/*
 * Reads JSON text into a tree of JsonValue nodes and answers lookups in that tree. ParseJson
 * clears the shared error text, converts the input to UTF-16 and hands it to a Reader, which
 * descends recursively from the outermost object or array. A run-time error raised while a value
 * is read is caught by the nearest enclosing object or array, which adds a line to the error text,
 * keeps what it has and tells its parents to stop. So the error text is the sign of a partial
 * tree, and it must be fetched before the next ParseJson wipes it.
 */
#include "product_info/Json.h"

#include <algorithm>
#include <charconv>

#include "product_info/StringBuilder.h"
#include "product_info/Utf16.h"
#include "runtime/Errors.h"

namespace product_info {

namespace {

constexpr long kErrOutOfStack = 28;
constexpr long kErrKeyExists = 457;

// The module-wide error text of the last parse.
std::string& ErrorText() {
    static std::string text;
    return text;
}

const JsonValue& EmptyValue() {
    // Get hands out a reference, so the empty value it returns for an absent name has to outlive
    // the call.
    static const JsonValue empty;
    return empty;
}

// The largest magnitude of the exact decimal the answers are read into.
const vb::Decimal& MaxDecimal() {
    static const vb::Decimal max = *vb::Decimal::parse("79228162514264337593543950335");
    return max;
}

// Fits a number's text into at most 28 decimals and 28 significant digits. Text that is no number
// raises a type mismatch and one too large an overflow; the container being read turns either into
// an error line.
vb::Decimal ToExactDecimal(std::string_view numberText) {
    auto d = vb::Decimal::parse(numberText);
    if (!d) vb::Raise(vb::err::TypeMismatch);
    if (d->isZero()) return *d;
    // Counts the digits before the decimal point: 157.3 has the digits 1573 and exponent -1, so 4
    // - 1 = 3. 1e30 gives 31 and is refused before any rounding is tried on it.
    const long magnitude = static_cast<long>(d->digits.size()) + d->exponent;
    if (magnitude > 29) vb::Raise(vb::err::Overflow);
    vb::Decimal r = d->rounded(28, vb::Rounding::HalfEven);
    const long significant = static_cast<long>(r.digits.size());
    // Drops the digits beyond 28: two before the point and 28 after make 30 digits with exponent
    // -28, so the number is rounded again to -(-28 + 2) = 26 decimals.
    if (significant > 28) r = r.rounded(-(r.exponent + static_cast<int>(significant - 28)) , vb::Rounding::HalfEven);
    if (r.compareMagnitude(MaxDecimal()) > 0) vb::Raise(vb::err::Overflow);
    return r;
}

// Walks the text once, in UTF-16 units. pos_ counts from 1 and is never moved back, so one Reader
// reads one document.
class Reader {
public:
    explicit Reader(std::u16string text) : s_(std::move(text)) {}

    JsonValue Document() {
        SkipBlanks();
        const char16_t c = Ch();
        bool failed = false;
        if (c == u'{') return ParseObject(failed);
        if (c == u'[') return ParseArray(failed);
        ErrorText() = "Invalid JSON";
        return {};
    }

private:
    bool AtEnd() const { return pos_ > static_cast<long>(s_.size()); }
    char16_t Ch() const { return AtEnd() ? 0 : s_[static_cast<size_t>(pos_ - 1)]; }
    // `count` characters from 1-based `from` (fewer at the end), as UTF-8.
    std::string Slice(long from, long count) const {
        if (from < 1) from = 1;
        if (from > static_cast<long>(s_.size())) return {};
        const size_t start = static_cast<size_t>(from - 1);
        const size_t n = std::min(static_cast<size_t>(count), s_.size() - start);
        return Utf16ToUtf8(std::u16string_view(s_).substr(start, n));
    }
    std::string LastTwenty() const {
        const long len = static_cast<long>(s_.size());
        return Slice(std::max<long>(1, len - 19), 20);
    }
    std::string Rest() const { return Slice(pos_, static_cast<long>(s_.size())); }
    static void Append(const std::string& line) { ErrorText() += line; }

    void SkipBlanks() {
        bool pending = false, inComment = false, inBlock = false;
        while (!AtEnd()) {
            const char16_t c = Ch();
            if (c == u'\r' || c == u'\n') {
                if (!inBlock) { pending = false; inComment = false; }
            } else if (c == u'\t' || c == u' ' || c == u'(' || c == u')') {
            } else if (c == u'/') {
                if (inBlock) {
                    if (pending) { pending = inComment = inBlock = false; }
                } else if (pending) {
                    pending = false;
                    inComment = true;
                } else {
                    pending = true;
                    inComment = false;
                }
            } else if (c == u'*') {
                if (pending) {
                    pending = false;
                    inComment = inBlock = true;
                } else {
                    pending = true;
                }
            } else if (!inComment) {
                return;
            }
            ++pos_;
        }
    }

    // One value. `literalFailed` tells a bad true/false/null (which leaves the
    // position where it was); `levelFailed` tells an inner object or array
    // that ended on an error.
    JsonValue ParseValue(bool& literalFailed, bool& levelFailed) {
        SkipBlanks();
        switch (Ch()) {
            case u'{': return ParseObject(levelFailed);
            case u'[': return ParseArray(levelFailed);
            case u'"':
            case u'\'': return ParseString();
            case u't':
            case u'f': return ParseBoolean(literalFailed);
            case u'n': return ParseNull(literalFailed);
            default: return ParseNumber();
        }
    }

    // Guards the nesting of objects and arrays.
    struct Level {
        explicit Level(int& depth) : depth_(depth) {
            // Raising before the count goes up keeps it balanced, as a constructor that throws
            // gets no destructor call. With 256 levels open the 257th raises, and the container
            // around it records the error.
            if (depth_ >= kJsonMaxNesting) vb::Raise(kErrOutOfStack);
            ++depth_;
        }
        ~Level() { --depth_; }
        int& depth_;
    };

    // A comma between members is skipped where present but not demanded, so {"a":1 "b":2} gives
    // two members.
    JsonValue ParseObject(bool& failed) {
        Level level(depth_);
        auto dict = std::make_shared<JsonDictionary>();
        ++pos_;  // "{"
        for (;;) {
            SkipBlanks();
            if (Ch() == u'}') {
                ++pos_;
                return dict;
            }
            if (Ch() == u',') {
                ++pos_;
                SkipBlanks();
            } else if (AtEnd()) {
                // failed stays unset, so the parents go on, find themselves at the end too and add
                // their own lines: {"a":["x" reports a missing "]" and then a missing "}".
                Append("Missing '}': " + LastTwenty() + "\r\n");
                return dict;
            }
            std::string name = ParseKey();
            // literalFailed is not tested in an object. The bad literal is stored as false or
            // empty, and ParseKey then consumes its characters as part of the next name, so the
            // loop still moves on.
            bool literalFailed = false, innerFailed = false;
            try {
                JsonValue v = ParseValue(literalFailed, innerFailed);
                // Stored before innerFailed is tested, so an inner object that broke off stays in
                // the tree with what it had read. A repeated name makes Add raise, which ends the
                // object with the first value kept.
                dict->Add(name, std::move(v));
            } catch (const vb::RuntimeError& e) {
                Append(e.Description() + ": " + name + "\r\n");
                failed = true;
                return dict;
            }
            if (innerFailed) {
                failed = true;
                return dict;
            }
        }
    }

    JsonValue ParseArray(bool& failed) {
        Level level(depth_);
        auto coll = std::make_shared<JsonCollection>();
        ++pos_;  // "["
        for (;;) {
            SkipBlanks();
            if (Ch() == u']') {
                ++pos_;
                return coll;
            }
            if (Ch() == u',') {
                ++pos_;
                SkipBlanks();
            } else if (AtEnd()) {
                Append("Missing ']': " + LastTwenty() + "\r\n");
                return coll;
            }
            bool literalFailed = false, innerFailed = false;
            try {
                JsonValue v = ParseValue(literalFailed, innerFailed);
                // A bad literal leaves the position where it was: reading on
                // would try the same characters again without end.
                if (literalFailed) {
                    failed = true;
                    return coll;
                }
                // As in ParseObject, an inner container that broke off is kept before innerFailed
                // ends this one.
                coll->Add(std::move(v));
            } catch (const vb::RuntimeError& e) {
                Append(e.Description() + ": " + Slice(pos_, 20) + "\r\n");
                failed = true;
                return coll;
            }
            if (innerFailed) {
                failed = true;
                return coll;
            }
        }
    }

    // Gathers a name, quoted or not, up to the colon that ends it. A colon belongs to the name
    // while either quote flag is set, so "a:b": gives a:b. Blanks and line breaks are dropped,
    // inside quotes too.
    std::string ParseKey() {
        SkipBlanks();
        std::u16string name;
        bool inDouble = false, inSingle = false;
        while (!AtEnd()) {
            const char16_t c = Ch();
            if (c == u'"' || c == u'\'') {
                ++pos_;
                bool& flag = c == u'"' ? inDouble : inSingle;
                flag = !flag;
                if (!flag) {
                    SkipBlanks();
                    // After a closing quote the colon must come next, and the loop then consumes
                    // it. Otherwise the name is returned as it is and a value is read from this
                    // position.
                    if (Ch() != u':') {
                        Append("Invalid Key at position " + std::to_string(pos_) + " : " + Utf16ToUtf8(name) +
                               "\r\n");
                        return Utf16ToUtf8(name);
                    }
                }
            } else if (c == u':') {
                ++pos_;
                if (!inDouble && !inSingle) return Utf16ToUtf8(name);
                name += u':';
            } else if (c == u'\r' || c == u'\n' || c == u'\t' || c == u' ') {
                ++pos_;
            } else {
                name += c;
                ++pos_;
            }
        }
        return Utf16ToUtf8(name);
    }

    JsonValue ParseString() {
        SkipBlanks();
        const char16_t quote = Ch();
        ++pos_;
        cStringBuilder sb;
        std::u16string run;  // characters gathered before each append
        auto flush = [&] {
            if (!run.empty()) {
                sb.AppendUtf16(run);
                run.clear();
            }
        };
        while (!AtEnd()) {
            const char16_t c = Ch();
            if (c == u'\\') {
                ++pos_;
                const char16_t n = Ch();
                switch (n) {
                    case u'"': case u'\\': case u'/': case u'\'':
                        run += n; ++pos_; break;
                    case u'b': run += u'\b'; ++pos_; break;
                    case u'f': run += u'\f'; ++pos_; break;
                    case u'n': run += u'\n'; ++pos_; break;
                    case u'r': run += u'\r'; ++pos_; break;
                    case u't': run += u'\t'; ++pos_; break;
                    case u'u': {
                        ++pos_;
                        unsigned value = 0;
                        for (long i = 0; i < 4 && pos_ + i <= static_cast<long>(s_.size()); ++i) {
                            const char16_t h = s_[static_cast<size_t>(pos_ + i - 1)];
                            int digit = -1;
                            if (h >= u'0' && h <= u'9') digit = h - u'0';
                            else if (h >= u'a' && h <= u'f') digit = h - u'a' + 10;
                            else if (h >= u'A' && h <= u'F') digit = h - u'A' + 10;
                            if (digit < 0) break;
                            value = value * 16 + static_cast<unsigned>(digit);
                        }
                        run += static_cast<char16_t>(value);
                        pos_ += 4;
                        break;
                    }
                    default: break;  // the backslash is dropped; the character is read next
                }
            } else if (c == quote) {
                ++pos_;
                break;
            } else {
                run += c;
                ++pos_;
            }
            if (run.size() >= 4096) flush();
        }
        // A string without its closing quote is returned as read; the container then meets the end
        // of the text and reports its missing bracket.
        flush();
        return sb.toString();
    }

    // Collects the characters a number may hold, in whatever order, and leaves the check to
    // ToExactDecimal. The character after a number completes it; when the text ends first, the
    // result is the empty value and the container reports its missing bracket.
    JsonValue ParseNumber() {
        SkipBlanks();
        std::string text;
        while (!AtEnd()) {
            const char16_t c = Ch();
            if (!((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E')) {
                return JsonNumber{ToExactDecimal(text)};
            }
            text += static_cast<char>(c);
            ++pos_;
        }
        return {};
    }

    JsonValue ParseBoolean(bool& failed) {
        SkipBlanks();
        // pos_ - 1 turns the 1-based position into an index, and the min keeps substr from
        // throwing should pos_ lie past the end.
        const std::u16string_view rest = std::u16string_view(s_).substr(std::min(s_.size(), static_cast<size_t>(pos_ - 1)));
        if (rest.substr(0, 4) == u"true") {
            pos_ += 4;
            return true;
        }
        if (rest.substr(0, 5) == u"false") {
            pos_ += 5;
            return false;
        }
        Append("Invalid Boolean at position " + std::to_string(pos_) + " : " + Rest() + "\r\n");
        failed = true;
        return false;
    }

    JsonValue ParseNull(bool& failed) {
        SkipBlanks();
        const std::u16string_view rest = std::u16string_view(s_).substr(std::min(s_.size(), static_cast<size_t>(pos_ - 1)));
        if (rest.substr(0, 4) == u"null") {
            pos_ += 4;
            return vb::Null;
        }
        Append("Invalid null value at position " + std::to_string(pos_) + " : " + Rest() + "\r\n");
        failed = true;
        return {};
    }

    std::u16string s_;
    long pos_ = 1;
    int depth_ = 0;
};

}  // namespace

JsonDictionary* JsonValue::dictionary() const {
    // The pointer returned does not own the container: it lasts while this value or another holder
    // of the shared_ptr does.
    auto p = std::get_if<std::shared_ptr<JsonDictionary>>(&v_);
    return p ? p->get() : nullptr;
}

JsonCollection* JsonValue::collection() const {
    auto p = std::get_if<std::shared_ptr<JsonCollection>>(&v_);
    return p ? p->get() : nullptr;
}

vb::Variant JsonValue::toVariant() const {
    // Kind is the index of the variant's alternative, so the enum and the variant's type list must
    // keep the same order.
    switch (kind()) {
        case Kind::Empty: return {};
        case Kind::Null: return vb::Null;
        case Kind::Boolean: return boolean();
        case Kind::Text: return text();
        case Kind::Number: {
            const vb::Decimal& d = number();
            // 157.30 becomes the raw integer 1573000. A number with more decimals, such as
            // 0.12345, or one that toScaled gives no value for, goes on to Double.
            if (d.fractionDigits() <= 4) {
                if (auto raw = d.toScaled(4)) return vb::Currency::fromRaw(*raw);
            }
            const std::string t = d.toText();
            double value = 0;
            std::from_chars(t.data(), t.data() + t.size(), value);
            return value;
        }
        default: vb::Raise(vb::err::TypeMismatch);
    }
}

bool JsonDictionary::Exists(std::string_view name) const {
    return std::any_of(members_.begin(), members_.end(), [&](const auto& m) { return m.first == name; });
}

std::vector<std::string> JsonDictionary::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(members_.size());
    for (const auto& m : members_) keys.push_back(m.first);
    return keys;
}

const JsonValue& JsonDictionary::Item(const std::string& name) {
    for (const auto& m : members_) {
        if (m.first == name) return m.second;
    }
    // Adding can move the vector's elements, so a member reference obtained earlier may dangle
    // after this.
    members_.emplace_back(name, JsonValue{});
    return members_.back().second;
}

const JsonValue& JsonDictionary::Get(std::string_view name) const {
    for (const auto& m : members_) {
        if (m.first == name) return m.second;
    }
    // The shared empty value lets lookups be chained: Get("data").dictionary() is simply nullptr
    // for an absent name.
    return EmptyValue();
}

void JsonDictionary::Add(std::string name, JsonValue value) {
    if (Exists(name)) vb::Raise(kErrKeyExists);
    members_.emplace_back(std::move(name), std::move(value));
}

void JsonDictionary::Set(const std::string& name, JsonValue value) {
    for (auto& m : members_) {
        if (m.first == name) {
            m.second = std::move(value);
            return;
        }
    }
    members_.emplace_back(name, std::move(value));
}

const JsonValue& JsonCollection::Item(int position) const {
    if (position < 1 || position > Count()) vb::Raise(vb::err::SubscriptOutOfRange);
    return items_[static_cast<size_t>(position - 1)];
}

JsonValue ParseJson(std::string_view text) {
    ErrorText().clear();
    // Some servers put a byte-order mark before the document; it is no part of it.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    try {
        Reader reader(Utf8ToUtf16(text));
        return reader.Document();
    } catch (const vb::RuntimeError& e) {
        ErrorText() += e.Description() + "\r\n";
    } catch (const std::bad_alloc&) {
        // The containers catch only RuntimeError, so running out of memory unwinds to here and the
        // tree read so far is lost.
        ErrorText() += vb::DescriptionOf(vb::err::OutOfMemory) + "\r\n";
    }
    return {};
}

std::string ObtenerErroresJson() { return ErrorText(); }

}  // namespace product_info
