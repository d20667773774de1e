#pragma once
// The provider errors of a connection. A failing operation replaces the
// collection with the errors the database reported and then raises
// vb::RuntimeError with the first one's number; successful operations leave
// the collection as it is, so the errors of the last failure stay readable
// until the next failure or Clear(). Informational messages never enter it.

#include <string>
#include <vector>

namespace ado {

class Error {
public:
    Error() = default;
    Error(long number, std::string description, std::string sqlState, long nativeError, std::string source)
        : number_(number), description_(std::move(description)), sqlState_(std::move(sqlState)),
          nativeError_(nativeError), source_(std::move(source)) {}

    long Number() const { return number_; }                 // ADO number (HRESULT)
    const std::string& Description() const { return description_; }
    const std::string& SQLState() const { return sqlState_; }
    long NativeError() const { return nativeError_; }       // the server's own number (2627, 11 ...)
    const std::string& Source() const { return source_; }

private:
    long number_ = 0;
    std::string description_;
    std::string sqlState_;
    long nativeError_ = 0;
    std::string source_;
};

class Errors {
public:
    long Count() const { return static_cast<long>(items_.size()); }
    // 0-based; an index out of range raises 3265.
    const Error& Item(long index) const;
    const Error& operator[](long index) const { return Item(index); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    void Replace(std::vector<Error> errors) { items_ = std::move(errors); }

private:
    std::vector<Error> items_;
};

}  // namespace ado
