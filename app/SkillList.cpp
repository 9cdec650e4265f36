#include "app/SkillList.h"

#include "Strlib/Exception.h"
#include "XMLReader/XMLError.h"

#include <string>
#include <string_view>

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
    // One walk finds both fields, each the first child of its name, as the
    // node's typed reads (ReadString, ReadSmallInt) would find them.
    const TXMLNode* Name = nullptr;
    const TXMLNode* Useable = nullptr;
    for (const TXMLNode* Child : Skill.Children) {
        const std::string_view ChildName = Child->Name;
        if (Name == nullptr && ChildName == "name")
            Name = Child;
        else if (Useable == nullptr && ChildName == "useable")
            Useable = Child;
        if (Name != nullptr && Useable != nullptr)
            break;
    }
    const std::int16_t Number = Useable != nullptr ? SmallIntOf(Useable->AsInteger()) : 0;
    Values.Name = Name != nullptr ? Name->Value : TXMLText();
    Values.Useable = Number;
}

void CheckSkillDataSize(std::int64_t Offset, std::int64_t Length, std::int64_t MaxDataSize)
{
    if (Offset > MaxDataSize || Length > MaxDataSize - Offset)
        throw Exception("Skill data exceeds " + std::to_string(MaxDataSize) + " bytes");
}

} // namespace mkskills
