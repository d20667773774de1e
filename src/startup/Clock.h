#pragma once

// The workstation's clock as the program reads it, and the minute pictures
// the logs keep.

#include "forms/Host.h"
#include "runtime/DateTime.h"

// The program's clock (forms::Now): the host's present time, the system
// clock when no host is set.
inline vb::DateTime Ahora() { return forms::Now(); }

// The value without its seconds: the logs keep the minute of the date-time
// pictures they were written with.
inline vb::DateTime AlMinuto(const vb::DateTime& t) {
    return vb::DateTime::fromParts(t.year(), t.month(), t.day(), t.hour(), t.minute(), 0);
}
