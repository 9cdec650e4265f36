// skillcheck's verdict against mkskills' own, run in-process on the same bytes
// (the fuzz targets' checks, which also cover the corpus and every regression).
#include "tests/support/InputChecks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace mkskills {

// skillcheck's verdict is mkskills' own: over documents made by changing a few
// bytes of a skill list at random, an error exactly when mkskills stops, with
// its message, and the same files otherwise (the checks of the fuzz targets).
TEST(Skillcheck, AgreesWithMkskillsOnGeneratedDocuments)
{
    const std::string Base = "<?xml version=\"1.0\"?>\n<!-- skills -->\n<skills>\n"
                             " <skill name=\"Fire &amp; Ice\" useable=\"1\"/>\n"
                             " <skill><name> Water </name><useable>$1F</useable></skill>\n"
                             " <skill name='a&#65;b' useable=\"-3\"><![CDATA[x]]><?pi d?></skill>\n"
                             " <skill/>\n</skills>\n";
    const std::string Alphabet = "<>/=\"'&;#x![]-? \nabnu0$9:";
    const TScratchDir Dir;
    const TWorkingDir InDir(Dir);
    const int Console = ::memfd_create("console", MFD_CLOEXEC);
    ASSERT_GE(Console, 0);
    std::mt19937 Random(20261212);
    for (int Run = 0; Run < 3000; ++Run) {
        std::string Document = Base;
        for (int Edits = 1 + static_cast<int>(Random() % 3); Edits > 0; --Edits) {
            const std::size_t At = Random() % (Document.size() + 1);
            switch (Random() % 3) {
            case 0:
                Document.insert(At, 1, Alphabet[Random() % Alphabet.size()]);
                break;
            case 1:
                Document.erase(At, 1 + Random() % 4);
                break;
            default:
                Document.insert(At, Document.substr(Random() % Document.size(), Random() % 12));
                break;
            }
        }
        SCOPED_TRACE(Document);
        ASSERT_EQ(CheckDriverInput(Document, Console), "");
        ASSERT_EQ(CheckSkillcheckInput(Document), "");
    }
    ::close(Console);
}

} // namespace mkskills
