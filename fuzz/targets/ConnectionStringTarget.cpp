#include "FuzzTargets.h"
#include "ado/Connection.h"
#include "ado/ConnectionString.h"

namespace fuzz {

// What a string says survives being written and read again; its target
// and dialect are read without failing.
int ConnectionString(const uint8_t* data, size_t size) {
    const auto text = Text(data, size);
    const auto parsed = ado::ConnectionString::Parse(text);
    const auto again = ado::ConnectionString::Parse(parsed.ToString());
    if (again.Items() != parsed.Items()) Broken("connection string changes when written and read: " + parsed.ToString());
    (void)ado::ConnectionTarget::FromString(text);
    (void)ado::Connection::DialectOf(text);
    return 0;
}

}  // namespace fuzz
