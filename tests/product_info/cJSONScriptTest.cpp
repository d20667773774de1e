/*
 * Runs small JSON scripts through Eval and checks the text they produce, the dialogs they open and
 * the errors they raise. The fixture puts a scripted host in use, so alerts and inputs are
 * recorded there, and input answers are queued before the script runs. An array is evaluated item
 * by item and the results are joined; an object in it is a command or, if its key is no known
 * command, becomes a <%KEY(...)%> tag. The nesting counter is expected back at zero after success,
 * a nesting refusal and a raised error alike.
 */
#include "product_info/cJSONScript.h"

#include <gtest/gtest.h>

#include "forms/ScriptedHost.h"
#include "runtime/Errors.h"
#include "runtime/Locale.h"

using product_info::cJSONScript;

namespace {

class ScriptTest : public ::testing::Test {
protected:
    forms::ScriptedHost host;
    // Declared after host because members are built in order and destroyed in reverse: the scope
    // needs host alive at both ends.
    forms::HostScope use{host};
    cJSONScript script;
};

TEST_F(ScriptTest, CommandsProduceTheirOutput) {
    struct Case {
        const char* script;
        const char* output;
    };
    // Operands compare as text: '10' gt '9' gives no because '1' sorts before '9'. Command names,
    // comparison types, switch cases and compared values all ignore letter case. An unknown type
    // takes the false branch even for equal values.
    const Case cases[] = {
        {"['Hello ', {'get': {'name': 'x', 'default': 'world'}}]", "Hello world"},
        {"[{'if': {'value1': '10', 'value2': '9', 'type': 'gt', 'true': 'yes', 'false': 'no'}}]", "no"},
        {"[{'if': {'value1': '9', 'value2': '10', 'type': 'gte', 'true': 'yes', 'false': 'no'}}]", "yes"},
        {"[{'IF': {'value1': 'Abc', 'value2': 'aBC', 'type': 'EQ', 'true': 'same', 'false': 'other'}}]", "same"},
        {"[{'if': {'value1': 'a', 'value2': 'a', 'type': 'xx', 'true': 'T', 'false': 'F'}}]", "F"},
        {"[{'switch': {'default': 'x', 'case': 'B', 'items': [{'case': 'a', 'return': '1'}, {'case': 'b', "
         "'return': '2'}]}}]",
         "2"},
        {"[{'switch': {'default': 'x', 'case': 'C', 'items': [{'case': 'a', 'return': '1'}]}}]", "x"},
        {"[{'Cliente': {'a': '1', 'b': '2'}}]", "<%CLIENTE(1,2)%>"},
        {"[{'nombre': 'Juan'}]", "<%NOMBRE(Juan)%>"},
        {"[{'return': 'fin'}]", "fin"},
        {"[[15, false, null]]", "15falsenull"},
        {"[null, 'a', {'x': {'return': 'r'}}]", "nulla<%X(r)%>"},
        {"[{'if': {'value1': {'return': 'b'}, 'value2': 'a', 'type': 'gt', 'true': {'k': 'v'}}}]", "<%K(v)%>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Stored values outlive an Eval, so a new evaluator for each case keeps one script from
        // feeding the next.
        cJSONScript fresh;
        EXPECT_EQ(fresh.Eval(c.script), c.output);
        EXPECT_EQ(fresh.NestingLevel(), 0);
    }
    EXPECT_TRUE(host.Messages().empty());
}

TEST_F(ScriptTest, NumbersKeepThePointInACommaLocale) {
    vb::ScopedLocale es(vb::Locale::esAR());
    // The result is 15.5 followed directly by 3, not a single number.
    EXPECT_EQ(script.Eval("[[15.5, 3]]"), "15.53");
}

TEST_F(ScriptTest, StoredValuesOutliveOneEval) {
    EXPECT_EQ(script.Eval("[{'set': {'name': 'x', 'value': '1'}}, {'get': {'name': 'x'}}]"), "1");
    EXPECT_EQ(script.Eval("[{'get': {'name': 'x'}}]"), "1");
    EXPECT_EQ(script.Eval("[{'get': {'name': 'X', 'default': 'd'}}]"), "d");  // names are exact
    // Each evaluator has its own store, and a missing name without a default gives an empty text.
    cJSONScript other;
    EXPECT_EQ(other.Eval("[{'get': {'name': 'x'}}]"), "");
}

TEST_F(ScriptTest, AlertAndInputTalkToTheOperator) {
    host.InputNext(std::string("Ana"));
    // Answers are used in queue order. This one adds nothing to the output, which therefore ends
    // at the literal '|'.
    host.InputNext(std::nullopt);
    EXPECT_EQ(script.Eval("[{'alert': {'message': 'Hola', 'title': 'T'}}, "
                          "{'input': {'prompt': 'Nombre?', 'title': 'Pide', 'default': 'x'}}, '|', "
                          "{'input': {'prompt': 'Otro?'}}]"),
              "Ana|");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "Hola");
    EXPECT_EQ(host.Messages()[0].title, "T");
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbInformation);
    ASSERT_EQ(host.Inputs().size(), 2u);
    EXPECT_EQ(host.Inputs()[0].prompt, "Nombre?");
    EXPECT_EQ(host.Inputs()[0].title, "Pide");
    EXPECT_EQ(host.Inputs()[0].defaultText, "x");
}

TEST_F(ScriptTest, BadScriptShowsParserErrorAndRunsNothing) {
    EXPECT_EQ(script.Eval("abc"), "");
    ASSERT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(host.Messages()[0].prompt, "Invalid JSON");
    EXPECT_EQ(host.Messages()[0].title, "Parser Error");
    EXPECT_EQ(host.Messages()[0].buttons, forms::vbExclamation);

    // The alert stands before the fault and still does not run, because the whole text must parse
    // before any command is carried out.
    EXPECT_EQ(script.Eval("[{'alert': {'message': 'no'}}, [1,]"), "");
    ASSERT_EQ(host.Messages().size(), 2u);
    EXPECT_EQ(host.Messages()[1].title, "Parser Error");
}

// Arrays nested `levels` deep, the top level counted, around `inner`.
std::string Nested(int levels, const std::string& inner = {}) {
    return std::string(levels, '[') + inner + std::string(levels, ']');
}

TEST_F(ScriptTest, NestingLimit) {
    // An item inside the innermost array costs one more level than an empty array: 42 empty levels
    // pass, but only 41 around 'x'.
    EXPECT_EQ(script.Eval(Nested(42)), "");
    EXPECT_EQ(script.Eval(Nested(43)), "ERROR: Nesting level exceeded.");
    EXPECT_EQ(script.Eval(Nested(41, "'x'")), "x");
    EXPECT_EQ(script.Eval(Nested(42, "'x'")), "ERROR: Nesting level exceeded.");
    EXPECT_EQ(script.Eval(Nested(44, "'x'")), "ERROR: Nesting level exceeded.");
    EXPECT_EQ(script.NestingLevel(), 0);
}

TEST_F(ScriptTest, WrongKindsRaiseAndLeaveTheCounterAtZero) {
    // A bare number or boolean raises only at the top level; inside a nested array it is written
    // out, as [[15, false, null]] shows above.
    for (const char* bad : {"[15]", "[true]", "[{'alert': 'text'}]", "[{'x': 1}]", "[{'x': null}]",
                            "[{'switch': {'default': 'd'}}]", "[[{'get': 'n'}]]"}) {
        SCOPED_TRACE(bad);
        try {
            script.Eval(bad);
            // Without this a script that raises nothing would pass; being non-fatal, it lets the
            // remaining scripts run.
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 424);
        }
        EXPECT_EQ(script.NestingLevel(), 0);
    }
}

TEST_F(ScriptTest, TopLevelObjectProducesNothing) {
    // Only a top-level array is run. An object is valid JSON, so there is no parser error either.
    EXPECT_EQ(script.Eval("{'alert': {'message': 'x'}}"), "");
    EXPECT_TRUE(host.Messages().empty());
}

}  // namespace
