/*
 * Pins down how the JSON reader turns text into a tree of dictionaries and collections, including
 * the loose forms it tolerates and the exact errors it reports. ParseJson returns whatever could
 * be read, and ObtenerErroresJson then gives the error text of the latest parse, so it has to be
 * asked before the next one. A returned tree is therefore no proof of a clean read. Collections
 * count from 1, and looking up a name can change a dictionary, depending on the method used.
 */
#include "product_info/Json.h"

#include <gtest/gtest.h>

#include "runtime/Locale.h"

using product_info::JsonValue;
using product_info::ObtenerErroresJson;
using product_info::ParseJson;

namespace {

std::string Num(const JsonValue& v) { return v.number().toText(); }

TEST(JsonReader, NoDocumentGivesInvalidJson) {
    // A document must be an object or an array; a bare number or string is rejected like plain
    // garbage.
    for (const char* text : {"", "   ", "abc", "12", "'x'", "/* only a comment */"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ParseJson(text).isEmpty());
        EXPECT_EQ(ObtenerErroresJson(), "Invalid JSON");
    }
}

TEST(JsonReader, ReadsStandardDocumentIntoTree) {
    const JsonValue v = ParseJson(
        R"({"data": {"description": "LECHE", "n": null, "ok": true, "no": false,
             "prices": [{"currentPrice": 157.30, "q": -3}, {"currentPrice": 1e2}]}})");
    ASSERT_EQ(ObtenerErroresJson(), "");
    auto* data = v.dictionary()->Get("data").dictionary();
    ASSERT_NE(data, nullptr);
    // Names come back in document order, not sorted.
    EXPECT_EQ(data->Keys(), (std::vector<std::string>{"description", "n", "ok", "no", "prices"}));
    EXPECT_EQ(data->Get("description").text(), "LECHE");
    EXPECT_TRUE(data->Get("n").isNull());
    EXPECT_TRUE(data->Get("ok").boolean());
    EXPECT_FALSE(data->Get("no").boolean());
    auto* prices = data->Get("prices").collection();
    ASSERT_EQ(prices->Count(), 2);
    EXPECT_EQ(Num(prices->Item(1).dictionary()->Get("currentPrice")), "157.3");
    EXPECT_EQ(Num(prices->Item(1).dictionary()->Get("q")), "-3");
    EXPECT_EQ(Num(prices->Item(2).dictionary()->Get("currentPrice")), "100");
    EXPECT_TRUE(data->Get("absent").isEmpty());
    // This has to come before the Item call below, which adds the name; Get in the line above
    // leaves the dictionary as it was.
    EXPECT_FALSE(data->Exists("absent"));
    EXPECT_TRUE(data->Item("absent").isEmpty());
    EXPECT_TRUE(data->Exists("absent"));  // a read adds the name, as the dictionary does
}

TEST(JsonReader, NumbersUsePointWhateverTheLocale) {
    // This locale writes decimals with a comma, so a reader that followed it would misread 1.234.
    vb::ScopedLocale es(vb::Locale::esAR());
    const JsonValue v = ParseJson("[157.30, 1.234, 0.00005, 12345678901234567890123456789]");
    ASSERT_EQ(ObtenerErroresJson(), "");
    auto* c = v.collection();
    EXPECT_EQ(Num(c->Item(1)), "157.3");
    EXPECT_EQ(Num(c->Item(2)), "1.234");
    EXPECT_EQ(Num(c->Item(3)), "0.00005");
    // The input has 29 digits; the final 9 is rounded away, which turns ...789 into ...790.
    EXPECT_EQ(Num(c->Item(4)), "12345678901234567890123456790");  // 28 significant digits
    EXPECT_EQ(c->Item(1).toVariant().toCurrency(), vb::Currency::fromText("157.3"));
}

// Lenient texts and their trees, written with single quotes.
TEST(JsonReader, LenientForms) {
    {
        // Parentheses around the document are skipped.
        const JsonValue v = ParseJson("({'a':'x'})");
        EXPECT_EQ(v.dictionary()->Get("a").text(), "x");
    }
    {
        const JsonValue v = ParseJson("{ first name : 1 }");
        // Blanks inside an unquoted name are dropped, so the two words join.
        EXPECT_EQ(v.dictionary()->Keys(), std::vector<std::string>{"firstname"});
    }
    {
        const JsonValue v = ParseJson("{'a:b':1}");
        EXPECT_EQ(v.dictionary()->Keys(), std::vector<std::string>{"a:b"});
    }
    {
        const JsonValue v = ParseJson("{'a':1 'b':2}");
        // A missing comma between members is accepted without an error.
        EXPECT_EQ(v.dictionary()->Count(), 2);
        EXPECT_EQ(ObtenerErroresJson(), "");
    }
    {
        const JsonValue v = ParseJson("[1 // one\n, 2 /* two */]");
        ASSERT_EQ(v.collection()->Count(), 2);
        EXPECT_EQ(Num(v.collection()->Item(2)), "2");
        EXPECT_EQ(ObtenerErroresJson(), "");
    }
    {
        const JsonValue v = ParseJson(R"(['x\u00e9\q', 'a\uxyzwb', "it's", 'a\"b\n', 'c\u41zzd'])");
        auto* c = v.collection();
        EXPECT_EQ(c->Item(1).text(), "x\xC3\xA9q");
        // The explicit length is needed because a plain literal would end at the zero character.
        EXPECT_EQ(c->Item(2).text(), std::string("a\0b", 3));
        EXPECT_EQ(c->Item(5).text(), "cAd");  // fewer than four digits; the position still moves four on
        EXPECT_EQ(c->Item(3).text(), "it's");
        EXPECT_EQ(c->Item(4).text(), "a\"b\n");
    }
    {
        // Brackets inside strings stay; a surrogate pair becomes one character.
        const JsonValue v = ParseJson(R"j({"d": "LECHE [1 L] (x)", "e": "\ud83d\ude00"})j");
        EXPECT_EQ(v.dictionary()->Get("d").text(), "LECHE [1 L] (x)");
        EXPECT_EQ(v.dictionary()->Get("e").text(), "\xF0\x9F\x98\x80");
    }
}

struct ErrorCase {
    const char* text;
    const char* errors;
};

// Documents the reader reads in part, with their exact error texts.
TEST(JsonReader, ExactErrorTexts) {
    // Positions count from 1: in "{'a' 1}" the 1 found where the colon belongs is the sixth
    // character. Missing-bracket messages quote at most the last 20 characters of the document.
    // Errors add up, each ending in a line break, with the innermost unclosed level first.
    const ErrorCase cases[] = {
        {"{'a':1,'a':2}", "Esta clave ya está asociada a un elemento de esta colección: a\r\n"},
        {"{'a':1,}", "Missing '}': {'a':1,}\r\n"},
        {"{'a' 1}", "Invalid Key at position 6 : a\r\n"},
        {"[1,]", "No coinciden los tipos: ]\r\n"},
        {"[12", "Missing ']': [12\r\n"},
        {"{'a':tru, 'b':2}", "Invalid Boolean at position 6 : tru, 'b':2}\r\n"},
        {"[nul]", "Invalid null value at position 2 : nul]\r\n"},
        {"{\"description\": \"a long text here\", \"x\": [1,", "Missing ']': text here\", \"x\": [1,\r\nMissing '}': text here\", \"x\": [1,\r\n"},
        {"[1e40]", "Desbordamiento: ]\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ParseJson(c.text);
        EXPECT_EQ(ObtenerErroresJson(), c.errors);
    }
}

TEST(JsonReader, PartialTreesKeepWhatWasRead) {
    {
        const JsonValue v = ParseJson("{'a':1,'a':2}");
        // The first value wins when a name is repeated; the second is only reported.
        EXPECT_EQ(Num(v.dictionary()->Get("a")), "1");
    }
    {
        const JsonValue v = ParseJson("{'a':1,}");
        // After the trailing comma the closing brace is read as another name, which stays in the
        // tree with an empty value.
        EXPECT_EQ(v.dictionary()->Keys(), (std::vector<std::string>{"a", "}"}));
        EXPECT_TRUE(v.dictionary()->Get("}").isEmpty());
    }
    {
        const JsonValue v = ParseJson("{'a' 1}");
        // The missing colon is reported, but the value is still stored.
        EXPECT_EQ(Num(v.dictionary()->Get("a")), "1");
    }
    {
        const JsonValue v = ParseJson("[1,]");
        ASSERT_EQ(v.collection()->Count(), 1);
    }
    {
        const JsonValue v = ParseJson("[12");
        ASSERT_EQ(v.collection()->Count(), 1);
        // A number cut off by the end of the text leaves an empty item, not 12.
        EXPECT_TRUE(v.collection()->Item(1).isEmpty());
    }
    {
        // A bad literal in an array ends the array rather than retrying it.
        const JsonValue v = ParseJson("[1, tru, 3]");
        EXPECT_EQ(v.collection()->Count(), 1);
        EXPECT_EQ(ObtenerErroresJson(), "Invalid Boolean at position 5 : tru, 3]\r\n");
    }
    {
        // Inside an object the reading goes on after a bad literal.
        const JsonValue v = ParseJson("{'a':nul 'b':2}");
        EXPECT_TRUE(v.dictionary()->Get("a").isEmpty());
        // The position stays on the bad literal, so its letters are read as the start of the next
        // name and join with 'b'.
        EXPECT_TRUE(v.dictionary()->Exists("nulb"));
    }
}

TEST(JsonReader, ApostropheInDoubleQuotedNameRunsOn) {
    const JsonValue v = ParseJson(R"({"it's": 1, "b": 2})");
    // The apostrophe opens a single-quoted stretch: the colon joins the name.
    EXPECT_EQ(v.dictionary()->Keys().at(0), "its:1,b:2}");
}

TEST(JsonReader, DeepNestingIsAnErrorNotACrash) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const JsonValue v = ParseJson(deep);
    // Even past the nesting limit the outer array is returned, so callers see a partial tree plus
    // an error.
    ASSERT_NE(v.collection(), nullptr);
    EXPECT_NE(ObtenerErroresJson().find("Espacio de pila insuficiente"), std::string::npos);

    const std::string ok = std::string(product_info::kJsonMaxNesting, '[') +
                           std::string(product_info::kJsonMaxNesting, ']');
    // Exactly the limit must still pass without an error.
    ParseJson(ok);
    EXPECT_EQ(ObtenerErroresJson(), "");
    std::string objects;
    // Objects are held to a nesting limit as well; this check needs that limit to stay below 5000.
    for (int i = 0; i < 5000; ++i) objects += "{'a':";
    ParseJson(objects + "1");
    EXPECT_NE(ObtenerErroresJson().find("Espacio de pila insuficiente: a\r\n"), std::string::npos);
}

// A byte-order mark before the document is skipped: positions and error
// texts are those of the text after it. Anywhere else it is no blank.
TEST(JsonReader, LeadingByteOrderMarkIsSkipped) {
    const std::string bom = "\xEF\xBB\xBF";
    const JsonValue object = ParseJson(bom + "{'a':1}");
    EXPECT_EQ(ObtenerErroresJson(), "");
    ASSERT_NE(object.dictionary(), nullptr);
    EXPECT_EQ(Num(object.dictionary()->Get("a")), "1");
    const JsonValue array = ParseJson(bom + " [2]");
    ASSERT_NE(array.collection(), nullptr);
    EXPECT_EQ(Num(array.collection()->Item(1)), "2");

    // Position 6 is the same as without the mark, so its three bytes are not counted. Only one
    // mark at the very start is skipped: a second one, or one after a blank, makes the document
    // invalid.
    const ErrorCase cases[] = {
        {"{'a' 1}", "Invalid Key at position 6 : a\r\n"},
        {"{'a':1,}", "Missing '}': {'a':1,}\r\n"},
        {"", "Invalid JSON"},
        {" \xEF\xBB\xBF{}", "Invalid JSON"},
        {"\xEF\xBB\xBF{}", "Invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ParseJson(bom + c.text);
        EXPECT_EQ(ObtenerErroresJson(), c.errors);
    }
}

TEST(JsonReader, CleanParseClearsEarlierErrors) {
    ParseJson("abc");
    ASSERT_EQ(ObtenerErroresJson(), "Invalid JSON");
    // An empty object is a valid document, so it must replace the earlier error with an empty
    // text.
    ParseJson("{}");
    EXPECT_EQ(ObtenerErroresJson(), "");
}

}  // namespace
