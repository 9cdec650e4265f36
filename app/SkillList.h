// Which nodes of a parsed skills.xml are skills and what each one yields: the
// rules mkskills writes by, and skillcheck checks by.
#pragma once

#include "XMLReader/XMLNode.h"

#include <cstdint>

namespace mkskills {

// The skill list is the document's one root element, wherever it stands among
// the declaration and processing instructions.
const TXMLNode& FindSkillList(const TXMLNode& Document);

// The skill list's element children are its skills; its attributes and
// processing instructions are not.
inline bool IsSkill(const TXMLNode& Node)
{
    return Node.NodeType == ntElement;
}

struct TSkillValues {
    TXMLText Name;
    std::int16_t Useable = 0;
};

// The name, then the useable value: a useable value that is not integer text
// raises the tree's error, and leaves Values as they were.
void ReadSkill(const TXMLNode& Skill, TSkillValues& Values);

// A skill's records at Offset in the data file, Length bytes long, must end
// within MaxDataSize: "Skill data exceeds N bytes" otherwise.
void CheckSkillDataSize(std::int64_t Offset, std::int64_t Length, std::int64_t MaxDataSize);

} // namespace mkskills
