// Makes the sample window available to var_screenshot.
#include "qt/Screenshot.h"
#include "sample/SampleForm.h"

namespace {
const bool registered = (qthost::RegisterScreenshotForm(
                             "SampleForm", [] { return std::make_unique<forms::SampleForm>(); }),
                         true);
}  // namespace
