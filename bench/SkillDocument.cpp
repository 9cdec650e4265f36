/*
 * Builds the generated skills documents the benchmarks read, as one string. A plain document is a
 * skills element holding self-closing skill elements with name and useable attributes. A rich one
 * adds an XML declaration and a comment, and cycles its skills through eight forms, so that every
 * construct recurs across the whole document. Each name joins one of the first eight words, one of
 * the last eight and the zero-padded index, so no two skills share a name. SkillsForSize turns a
 * byte target into a skill count by measuring a sample document.
 */
#include "bench/SkillDocument.h"

#include <string_view>

namespace {

const std::string_view Words[] = {
    "Basket", "Cloud", "Kettle", "Lantern", "Moss", "Puddle", "Rope", "Star",
    "Weaving", "Reading", "Whistling", "Trimming", "Gardening", "Jumping", "Splicing", "Mapping",
};

// A made-up skill name, unique by its number: "Kettle Mapping 000123".
void AppendName(std::string& Out, std::size_t Index)
{
    // Index % 8 picks the first word, and (Index / 8) % 8 picks the second from the last eight:
    // index 19 gives Words[3] "Lantern" and Words[10] "Whistling".
    Out.append(Words[Index % 8]);
    Out += ' ';
    Out.append(Words[8 + (Index / 8) % 8]);
    Out += ' ';
    std::string Number = std::to_string(Index);
    // Pads the number to six digits; a longer number is kept whole, so the name stays unique.
    if (Number.size() < 6)
        Out.append(6 - Number.size(), '0');
    Out.append(Number);
}

void AppendPlainSkill(std::string& Out, std::size_t Index)
{
    Out.append("  <skill name=\"");
    AppendName(Out, Index);
    Out.append("\" useable=\"");
    // Useable alternates between 0 and 1 with the parity of the index.
    Out += static_cast<char>('0' + Index % 2);
    Out.append("\"/>\n");
}

// Eight forms in turn, so that every construct appears throughout the document.
void AppendRichSkill(std::string& Out, std::size_t Index)
{
    switch (Index % 8) {
    case 0:
        Out.append("  <!-- group ");
        Out.append(std::to_string(Index / 8));
        Out.append(" -->\n");
        AppendPlainSkill(Out, Index);
        break;
    case 1:
        Out.append("  <skill name=\"Tom &amp; Jerry ");
        AppendName(Out, Index);
        Out.append("\" useable='&#49;'/>\n");
        break;
    case 2:
        Out.append("  <skill>\n    <name>");
        AppendName(Out, Index);
        Out.append("</name>\n    <useable>0</useable>\n  </skill>\n");
        break;
    case 3:
        // The CDATA section keeps the angle brackets literal, and the useable text carries spaces
        // around its digit.
        Out.append("  <skill>\n    <name><![CDATA[<");
        AppendName(Out, Index);
        Out.append(">]]></name>\n    <useable> 1 </useable>\n  </skill>\n");
        break;
    case 4:
        Out.append("  <skill useable=\"1\">\n    <name>Mary &amp; Max ");
        AppendName(Out, Index);
        Out.append("</name>\n  </skill>\n");
        break;
    case 5:
        // Here useable comes before name, and the name is built from entity references.
        Out.append("  <skill useable=\"&#x31;\" name=\"&lt;");
        AppendName(Out, Index);
        Out.append("&gt; &quot;quoted&quot;\" />\n");
        break;
    case 6:
        Out.append("  <skill name='");
        AppendName(Out, Index);
        Out.append("' useable='0'><!-- empty --></skill>\n");
        break;
    default:
        AppendPlainSkill(Out, Index);
        break;
    }
}

} // namespace

std::string MakeSkillDocument(TDocumentKind Kind, std::size_t SkillCount)
{
    std::string Out;
    // Reserves about 50 bytes per plain skill and 80 per rich one, plus 256 for the prolog and
    // root tags; this is only a hint, and the string grows past it if needed.
    Out.reserve(SkillCount * (Kind == TDocumentKind::Plain ? 50 : 80) + 256);
    if (Kind == TDocumentKind::Rich)
        Out.append("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<!-- Generated skills for the benchmarks. -->\n");
    Out.append("<skills>\n");
    for (std::size_t I = 0; I < SkillCount; ++I) {
        if (Kind == TDocumentKind::Plain)
            AppendPlainSkill(Out, I);
        else
            AppendRichSkill(Out, I);
    }
    Out.append("</skills>\n");
    return Out;
}

std::size_t SkillsForSize(TDocumentKind Kind, std::size_t Bytes)
{
    const std::size_t Sample = 1000;
    const std::size_t SampleSize = MakeSkillDocument(Kind, Sample).size();
    // Scales linearly from the sample: if 1000 skills took 60000 bytes, 1 MiB gives 1048576000 /
    // 60000 + 1 = 17477 skills; the +1 keeps the count at least one.
    return Bytes * Sample / SampleSize + 1;
}
