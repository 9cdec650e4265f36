// Prints the banner the peer builders print, for the one that is not C++
// (etree_builder.py), so that its text has one definition.
#include "tests/support/Banner.h"

#include <cstdio>

int main()
{
    return std::fwrite(mkskills::BannerText.data(), 1, mkskills::BannerText.size(), stdout) ==
                   mkskills::BannerText.size() && std::fflush(stdout) == 0
               ? 0
               : 1;
}
