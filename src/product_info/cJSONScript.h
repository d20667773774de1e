#pragma once
// cJSONScript: runs a small script written in JSON and returns the text it
// produces. A script is an array of steps: a text is copied to the output; a
// command object can show a message, ask the operator for a text, choose
// among cases, store and read named values and compare two values; any other
// command name becomes a placeholder "<%NAME(arguments)%>" for a later stage.
//
// For trusted local scripts only: a script shows boxes and asks the operator
// questions, so it must never be fed with text that came from a web service
// or another outside party.

#include <memory>
#include <string>
#include <string_view>

#include "product_info/Json.h"

namespace product_info {

class cJSONScript {
public:
    // Open calls of ExecCommand allowed at once before a value gives the
    // nesting message instead of its output.
    static constexpr int kMaxNesting = 40;

    // Runs the script. A script the JSON reader reports errors for is not
    // run: its errors are shown in a box titled "Parser Error" and the result
    // is "". A value of the wrong kind (a number where a command object is
    // needed, a command that takes parameters given a text, a switch without
    // items) raises 424 to the caller.
    std::string Eval(std::string_view sJSON);
    // The output of one value of a script.
    std::string ExecCommand(const JsonValue& value);

    int NestingLevel() const { return nesting_; }

private:
    std::string RunCommand(const std::string& name, const JsonValue& value);
    std::string Param(const JsonValue& params, const char* name);
    JsonDictionary& Store();

    int nesting_ = 0;
    std::shared_ptr<JsonDictionary> store_;
};

}  // namespace product_info
