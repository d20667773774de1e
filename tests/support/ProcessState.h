#pragma once
// The one reset of the whole process state for fixtures of start-up and
// above: what ResetDatabaseState resets, then start-up's globals and
// configuration, the process command line and the lookup instance.

#include "lookup/Lib_ClsCons3.h"
#include "startup/CommandLine.h"
#include "startup/Configuration.h"
#include "startup/Globals.h"
#include "support/DatabaseState.h"

namespace test_support {

inline void ResetProcessState() {
    ResetConsulta();
    ResetGlobals();
    ResetConfiguracion();
    SetProcessCommandLine("");
    ResetDatabaseState();
}

}  // namespace test_support
