#include "Errors.h"

#include <utility>

namespace vb {

std::string DescriptionOf(long number) {
    switch (number) {
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 55: return "File already open";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 93: return "Invalid pattern string";
    case 94: return "Invalid use of Null";
    case 424: return "Object required";
    case 438: return "Object doesn't support this property or method";
    case 3001: return "Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another.";
    case 3021:
        return "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
               "current record.";
    case 3219: return "Operation is not allowed in this context.";
    case 3251:
        return "Current Recordset does not support updating. This may be a limitation of the provider, or of the "
               "selected locktype.";
    case 3265: return "Item cannot be found in the collection corresponding to the requested name or ordinal.";
    case 3704: return "Operation is not allowed when the object is closed.";
    case 3705: return "Operation is not allowed when the object is open.";
    case 3709:
        return "The connection cannot be used to perform this operation. It is either closed or invalid in this "
               "context.";
    default: return {};
    }
}

namespace {
std::string describe(long number, std::string description) {
    if (!description.empty()) return description;
    description = DescriptionOf(number);
    if (description.empty()) description = "Application-defined or object-defined error";
    return description;
}
}  // namespace

RuntimeError::RuntimeError(long number, std::string description, std::string source)
    : std::runtime_error(describe(number, description)),
      number_(number),
      description_(describe(number, std::move(description))),
      source_(std::move(source)) {}

void Raise(long number, std::string description, std::string source) {
    throw RuntimeError(number, std::move(description), std::move(source));
}

}  // namespace vb
