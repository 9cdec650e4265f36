/*
 * Defines the banner that tests expect before the skill lines on the driver's console.
 */
#include "tests/ProgramRunner.h"

#include <string>

namespace mkskills {

// Each line ends in CR LF, and the version comes from MKSKILLS_VERSION.
const std::string BannerText = "mkskills " MKSKILLS_VERSION " - skill file builder, (c) 2026 the mkskills authors\r\n"
                               "Contact: mkskills@example.org\r\n"
                               "Web: https://mkskills.example.org/\r\n"
                               "=================================\r\n"
                               "Creating skill files...\r\n";

} // namespace mkskills
