/*
 * Runs small scripts written as JSON and returns the text they produce. Eval parses the script and
 * walks the top-level array; ExecCommand turns a value into text, handing the members of an object
 * to RunCommand as command names with their parameters. RunCommand reads named parameters through
 * Param, which goes back to ExecCommand, so a parameter may itself be a command. The set and get
 * commands share the dictionary behind Store, and nesting_ bounds the recursion.
 */
#include "product_info/cJSONScript.h"

#include "forms/Host.h"
#include "product_info/StringBuilder.h"
#include "product_info/Utf16.h"
#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/Locale.h"
#include "runtime/Strings.h"

namespace product_info {

namespace {

constexpr long kObjectRequired = 424;

// CStr of a number in the workstation's format, with "." as its decimal mark.
std::string NumberText(const vb::Decimal& d) {
    std::string text = d.toText();
    const std::string& sep = vb::Locale::current().decimalSeparator;
    if (sep != ".") text = vb::Replace(text, ".", sep);
    return vb::Replace(text, ",", ".");
}

// The plain text of a scalar value, as a placeholder argument.
std::string ScalarText(const JsonValue& v) {
    switch (v.kind()) {
        case JsonValue::Kind::Text: return v.text();
        case JsonValue::Kind::Number: return NumberText(v.number());
        case JsonValue::Kind::Boolean: return v.boolean() ? "true" : "false";
        case JsonValue::Kind::Null: return "null";
        default: return {};
    }
}

// Commands that need named parameters stop here with error 424 when their value is not an object.
const JsonDictionary& ParamsOf(const JsonValue& v) {
    const JsonDictionary* d = v.dictionary();
    if (!d) vb::Raise(kObjectRequired, vb::DescriptionOf(kObjectRequired));
    return *d;
}

// Exact comparison in UTF-16 code-unit order.
int CompareUnits(const std::string& a, const std::string& b) {
    const std::u16string ua = Utf8ToUtf16(a), ub = Utf8ToUtf16(b);
    return ua.compare(ub) < 0 ? -1 : (ua == ub ? 0 : 1);
}

// Lowers the nesting counter however the call ends.
struct NestingGuard {
    explicit NestingGuard(int& n) : n_(n) { ++n_; }
    ~NestingGuard() { --n_; }
    int& n_;
};

}  // namespace

// Created on first use, so that a get before any set finds a dictionary instead of a null pointer.
JsonDictionary& cJSONScript::Store() {
    if (!store_) store_ = std::make_shared<JsonDictionary>();
    return *store_;
}

std::string cJSONScript::Eval(std::string_view sJSON) {
    const JsonValue tree = ParseJson(sJSON);
    const std::string errors = ObtenerErroresJson();
    cStringBuilder out;
    if (errors.empty() && !tree.isEmpty()) {
        // A top-level object has no steps to run.
        if (const JsonCollection* steps = tree.collection()) {
            for (int i = 1; i <= steps->Count(); ++i) {
                const JsonValue& step = steps->Item(i);
                if (step.isNull()) {
                    out.Append("null");
                } else if (step.isText()) {
                    out.Append(step.text());
                } else {
                    // Numbers and booleans are refused as top-level steps, although ExecCommand
                    // would render them inside a nested array.
                    if (!step.isObject()) vb::Raise(kObjectRequired, vb::DescriptionOf(kObjectRequired));
                    out.Append(ExecCommand(step));
                }
            }
        }
    } else {
        forms::MsgBox(errors, forms::vbExclamation, "Parser Error");
    }
    return out.toString();
}

std::string cJSONScript::ExecCommand(const JsonValue& value) {
    // Tested before the guard counts this level. Reaching the limit puts this text in the output
    // instead of raising an error, so the rest of the script goes on.
    if (nesting_ > kMaxNesting) return "ERROR: Nesting level exceeded.";
    NestingGuard guard(nesting_);
    switch (value.kind()) {
        case JsonValue::Kind::Null: return "null";
        case JsonValue::Kind::Text: return value.text();
        case JsonValue::Kind::Boolean: return value.boolean() ? "true" : "false";
        case JsonValue::Kind::Number: return NumberText(value.number());
        case JsonValue::Kind::Empty: return {};
        case JsonValue::Kind::Dictionary: {
            std::string out;
            for (const auto& [name, member] : value.dictionary()->Members()) {
                // Checked member by member, so the commands ahead of a number, boolean or null
                // have already run when 424 is raised.
                if (!member.isText() && !member.isObject())
                    vb::Raise(kObjectRequired, vb::DescriptionOf(kObjectRequired));
                out += RunCommand(name, member);
            }
            return out;
        }
        case JsonValue::Kind::Collection: {
            std::string out;
            for (const auto& element : value.collection()->Items()) out += ExecCommand(element);
            return out;
        }
    }
    return {};
}

std::string cJSONScript::Param(const JsonValue& params, const char* name) {
    return ExecCommand(ParamsOf(params).Get(name));
}

std::string cJSONScript::RunCommand(const std::string& name, const JsonValue& value) {
    const std::string command = vb::LCase(name);
    if (command == "alert") {
        const std::string message = Param(value, "message");
        const std::string title = Param(value, "title");
        forms::MsgBox(message, forms::vbInformation, title);
        return {};
    }
    if (command == "input") {
        const std::string prompt = Param(value, "prompt");
        const std::string title = Param(value, "title");
        const std::string def = Param(value, "default");
        return forms::InputBox(prompt, title, def).value_or(std::string());
    }
    if (command == "switch") {
        // The default is resolved before the case is compared, so an alert or set inside it takes
        // effect even when an item matches.
        std::string d = Param(value, "default");
        const std::string c = vb::LCase(Param(value, "case"));
        const JsonCollection* items = ParamsOf(value).Get("items").collection();
        if (!items) vb::Raise(kObjectRequired, vb::DescriptionOf(kObjectRequired));
        for (const auto& item : items->Items()) {
            const JsonDictionary& entry = ParamsOf(item);
            // The label is read as plain text without running commands, so the number 1 matches
            // "1". The first match wins, and only its return is run.
            if (vb::LCase(ScalarText(entry.Get("case"))) == c) {
                d = ExecCommand(entry.Get("return"));
                break;
            }
        }
        return d;
    }
    if (command == "set") {
        const std::string key = Param(value, "name");
        const std::string v = Param(value, "value");
        Store().Set(key, v);
        return {};
    }
    if (command == "get") {
        const std::string key = Param(value, "name");
        const JsonValue& stored = Store().Item(key);
        std::string v = ExecCommand(stored.isText() ? stored : JsonValue(std::string()));
        // A stored empty text counts as not set. The default is resolved only in that case.
        if (v.empty()) v = Param(value, "default");
        return v;
    }
    if (command == "if") {
        const std::string a = Param(value, "value1");
        const std::string b = Param(value, "value2");
        const std::string type = vb::LCase(Param(value, "type"));
        bool outcome = false;
        // eq ignores case while the others compare code units, so "a" against "A" is both eq and
        // gt. Digits are compared as text too: "10" is lt "9". An unknown type leaves the outcome
        // false.
        if (type == "eq") outcome = vb::EqualsNoCase(a, b);
        else if (type == "gt") outcome = CompareUnits(a, b) > 0;
        else if (type == "lt") outcome = CompareUnits(a, b) < 0;
        else if (type == "gte") outcome = CompareUnits(a, b) >= 0;
        else if (type == "lte") outcome = CompareUnits(a, b) <= 0;
        // Only the chosen branch is resolved, so commands in the other one have no effect.
        return Param(value, outcome ? "true" : "false");
    }
    if (command == "return") return value.isText() ? value.text() : std::string();
    // A name that matches no command above becomes a marker: foo with the members a = 1 and b =
    // "x" gives FOO(1,x) between the percent signs. A member that is an object or array leaves an
    // empty place between the commas, and an array as the whole value leaves the parentheses
    // empty.
    std::string argument;
    if (value.isText()) {
        argument = value.text();
    } else if (const JsonDictionary* d = value.dictionary()) {
        std::vector<std::string> parts;
        for (const auto& m : d->Members()) parts.push_back(ScalarText(m.second));
        argument = vb::Join(parts, ",");
    }
    return "<%" + vb::UCase(name) + "(" + argument + ")%>";
}

}  // namespace product_info
