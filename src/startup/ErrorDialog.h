#pragma once
// The global module's error dialog. A routine that traps an error hands it
// the error and its own name; the operator sees the error in a modal message
// box, one line goes to "TVERR.LOG" in the temporary folder, and the answer
// comes back (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No). The
// caller acts on it: 4 repeats the failing step, 5 goes on with the next,
// anything else leaves. An error number 0 shows nothing and returns 0.
//
//   vb::ErrorSteps steps("Cfg", ManejoErroresAsk());
//   steps.run([&] { ... });

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/ErrorSteps.h"
#include "runtime/Errors.h"
#include "runtime/Variant.h"

// Message-box style when the caller gives none: abort, retry and ignore with
// the critical icon.
inline constexpr int32_t kBotonesManejoErrores = 18;

// `Botones` (converted to a 32-bit integer) defaults to 18; without `Rutina`
// neither the title nor the log line names a routine.
int16_t ManejoErrores(const vb::RuntimeError& CodErr, const std::optional<vb::Variant>& Botones,
                      const std::optional<std::string>& Rutina);
// The usual calls: default buttons, with or without the routine name.
int16_t ManejoErrores(const vb::RuntimeError& CodErr);
int16_t ManejoErrores(const vb::RuntimeError& CodErr, const std::string& Rutina);
int16_t ManejoErrores(const vb::RuntimeError& CodErr, const char* Rutina);

// The dialog as an ErrorSteps question (default buttons, the steps' routine name).
vb::ErrorSteps::Ask ManejoErroresAsk();

// Where the dialog writes its log: when the environment variable "temp" is
// set, the folder named by "tmp"; otherwise (or when "tmp" is empty) the
// suite library's default folder. Ends in the path separator.
std::string CarpetaLogManejoErrores();
