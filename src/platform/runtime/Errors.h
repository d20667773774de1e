#pragma once
// Run-time errors of the program: every failure a routine can trap carries
// the number, description and source its error dialogs and logs show.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vb {

// Error numbers the routines test for. Numbers above 0 are the language
// run-time's own; negative ones are the database layer's HRESULT-style codes.
namespace err {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long DivisionByZero = 11;
inline constexpr long TypeMismatch = 13;
inline constexpr long BadFileNameOrNumber = 52;
inline constexpr long FileNotFound = 53;
inline constexpr long PathFileAccessError = 75;
inline constexpr long ObjectVariableNotSet = 91;
inline constexpr long InvalidPatternString = 93;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long PropertyNotSupported = 438;  // object doesn't support this property or method
inline constexpr long NoCurrentRecord = 3021;      // BOF or EOF is True, or the row was deleted
inline constexpr long OperationNotAllowed = 3219;  // operation not allowed in this context
inline constexpr long ObjectClosed = 3704;         // operation not allowed when the object is closed
inline constexpr long ObjectOpen = 3705;           // operation not allowed when the object is open
inline constexpr long ConnectionInvalid = 3709;    // connection cannot be used / is closed or invalid
inline constexpr long SyntaxError = -2147217900;   // DB_E_ERRORSINCOMMAND
inline constexpr long MissingObject = -2147217865; // DB_E_NOTABLE
inline constexpr long IntegrityViolation = -2147217873; // DB_E_INTEGRITYVIOLATION
inline constexpr long RowChanged = -2147217864;    // DB_E_CONCURRENCYVIOLATION: row changed since read
inline constexpr long Unspecified = -2147467259;   // E_FAIL: provider-level failure, lost connection
}  // namespace err

// The description the operator reads for a run-time number, in the words of
// the Spanish run-time ("No coinciden los tipos" ...); empty when the number
// has none.
std::string DescriptionOf(long number);

// The run-time number of a failed file operation: 53 no such file, 76 no
// such folder, 70 permission denied, 58 already exists, 61 disk full, 75 any
// other failure.
long FileErrorNumber(const std::error_code& code);

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(long number, std::string description = {}, std::string source = {});

    long Number() const noexcept { return number_; }
    const std::string& Description() const noexcept { return description_; }
    const std::string& Source() const noexcept { return source_; }

private:
    long number_;
    std::string description_;
    std::string source_;
};

// Throws RuntimeError(number) with its default description.
[[noreturn]] void Raise(long number, std::string description = {}, std::string source = {});

}  // namespace vb
