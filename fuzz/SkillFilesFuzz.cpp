// Fuzz target for the skill file reader: the input is split into skills.idx and
// skills.mul, which the checker, the listing and the XML export must survive
// whatever they hold. The checker must also agree with the writer: a pair is
// sound exactly when writing its records again the way mkskills does gives the
// same bytes.
#include "skilldump/SkillDump.h"
#include "SkillFiles/SkillRecords.h"
#include "tests/support/Skills.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

using namespace mkskills;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Bytes, std::size_t Size)
{
    // The first byte says how many whole index records the index gets, the
    // second adds 0 to 11 bytes of an incomplete one; the rest is the data
    // file. Index records may then run into the data's bytes.
    if (Size < 2)
        return 0;
    const std::string_view Input(reinterpret_cast<const char*>(Bytes) + 2, Size - 2);
    const std::size_t IndexSize =
        std::min(Input.size(), std::size_t{Bytes[0]} * IndexRecordSize + Bytes[1] % IndexRecordSize);
    const TSkillFiles Files{Input.substr(0, IndexSize), Input.substr(IndexSize)};

    std::uint64_t Reported = 0;
    const std::uint64_t Faults = CheckSkillFiles(Files, [&](const TFault& Fault) {
        ++Reported;
        if (FaultText(Fault).empty())
            std::abort();
    });
    if (Faults != Reported)
        std::abort();

    const auto Again = RewrittenFiles(Files);
    const bool Same = Again && Again->first == Files.Index && Again->second == Files.Data;
    if ((Faults == 0) != Same)
        std::abort();

    std::ostringstream Listing, Xml;
    const TDumpGaps ListingGaps = WriteListing(Files, Listing);
    const TDumpGaps XmlGaps = WriteSkillsXml(Files, Xml);
    if (ListingGaps.Complete() != Again.has_value() || XmlGaps.Complete() != Again.has_value())
        std::abort();
    // The export is what its declaration says: UTF-8 throughout under utf-8, no
    // control character 128 to 159 under ISO-8859-1, and no raw control
    // character anywhere but the line feeds.
    const std::string Text = Xml.str();
    const bool Utf8 = XmlEncodingOf(Files) == TXmlEncoding::Utf8;
    if (!Text.starts_with(Utf8 ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               : "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"))
        std::abort();
    if (Utf8 && !IsXmlUtf8Text(Text))
        std::abort();
    for (const char C : Text) {
        const auto Byte = static_cast<unsigned char>(C);
        if ((Byte < 32 && Byte != '\n') || Byte == 127 || (!Utf8 && Byte >= 128 && Byte < 160))
            std::abort();
    }
    return 0;
}
