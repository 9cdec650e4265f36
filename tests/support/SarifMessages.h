// skillcheck's SARIF log read as a viewer reads its messages.
#pragma once

#include <string>
#include <string_view>

namespace mkskills {

// Each result's message id names a message string of its rule, which filled
// with the result's arguments is its text. Empty when that holds for every
// result of the log (given as its text), else what does not.
std::string CheckSarifMessages(std::string_view Log);

} // namespace mkskills
