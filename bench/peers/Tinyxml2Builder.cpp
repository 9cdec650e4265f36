// skills.idx and skills.mul from skills.xml, read with tinyxml2.
#include "bench/peers/PeerCommon.h"

#include <tinyxml2.h>

namespace {

std::string_view Field(const tinyxml2::XMLElement& Skill, const char* Name)
{
    // The attribute comes first. Otherwise GetText gives the first matching child's leading text,
    // or null, which becomes an empty view.
    if (const char* Value = Skill.Attribute(Name))
        return Value;
    const tinyxml2::XMLElement* Child = Skill.FirstChildElement(Name);
    const char* Text = Child != nullptr ? Child->GetText() : nullptr;
    return Text != nullptr ? Text : "";
}

} // namespace

int main()
{
    peer::TSkillOutput Output;
    const std::string Text = peer::LoadInput();
    tinyxml2::XMLDocument Document;
    if (Document.Parse(Text.data(), Text.size()) != tinyxml2::XML_SUCCESS) {
        std::puts("parse error");
        return 1;
    }
    // FirstChildElement and NextSiblingElement skip text and comments, so every element child of
    // the root becomes a skill.
    for (const tinyxml2::XMLElement* Skill = Document.RootElement()->FirstChildElement(); Skill;
         Skill = Skill->NextSiblingElement())
        Output.Add(Field(*Skill, "name"), peer::ParseUseable(Field(*Skill, "useable")));
    return 0;
}
