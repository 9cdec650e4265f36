#include "app/SkillList.h"

#include "Strlib/Exception.h"
#include "XMLReader/XMLError.h"

#include <string>

namespace mkskills {

const TXMLNode& FindSkillList(const TXMLNode& Document)
{
    for (const TXMLNode* Child : Document.Children)
        if (Child->NodeType == ntElement)
            return *Child;
    // ParseDocument never gives such a document; one put together by hand may.
    throw EXMLError(TXMLErrorKind::MissingElement);
}

void ReadSkill(const TXMLNode& Skill, TSkillValues& Values)
{
    TXMLText Name;
    std::int16_t Useable = 0;
    Skill.ReadString("name", Name);
    Skill.ReadSmallInt("useable", Useable);
    Values.Name = Name;
    Values.Useable = Useable;
}

void CheckSkillDataSize(std::int64_t Offset, std::int64_t Length, std::int64_t MaxDataSize)
{
    if (Offset > MaxDataSize || Length > MaxDataSize - Offset)
        throw Exception("Skill data exceeds " + std::to_string(MaxDataSize) + " bytes");
}

} // namespace mkskills
