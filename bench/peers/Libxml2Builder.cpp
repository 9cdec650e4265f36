// skills.idx and skills.mul from skills.xml, read with libxml2's tree.
#include "bench/peers/PeerCommon.h"

#include <cstring>
#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

// The attribute of that name, else the text of the child element of that name.
std::string Field(xmlNode* Skill, const char* Name)
{
    const auto* XmlName = reinterpret_cast<const xmlChar*>(Name);
    std::string Result;
    // An attribute takes precedence over a child element. xmlGetProp returns a copy that has to be
    // freed with xmlFree.
    if (xmlChar* Value = xmlGetProp(Skill, XmlName)) {
        Result = reinterpret_cast<const char*>(Value);
        xmlFree(Value);
        return Result;
    }
    for (xmlNode* Child = Skill->children; Child; Child = Child->next)
        if (Child->type == XML_ELEMENT_NODE && xmlStrcmp(Child->name, XmlName) == 0) {
            // xmlNodeGetContent joins the text of the child and all its descendants into a new
            // string, which the caller frees; only the first matching child counts.
            xmlChar* Content = xmlNodeGetContent(Child);
            Result = reinterpret_cast<const char*>(Content);
            xmlFree(Content);
            break;
        }
    return Result;
}

} // namespace

int main()
{
    peer::TSkillOutput Output;
    const std::string Text = peer::LoadInput();
    // XML_PARSE_NONET forbids network fetches, and XML_PARSE_HUGE lifts libxml2's size limits for
    // large documents.
    xmlDoc* Document = xmlReadMemory(Text.data(), static_cast<int>(Text.size()), mkskills::InputFileName,
                                     nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (Document == nullptr) {
        std::puts("parse error");
        return 1;
    }
    // Text and comment children of the root are skipped; every element child is a skill, whatever
    // its name.
    for (xmlNode* Skill = xmlDocGetRootElement(Document)->children; Skill; Skill = Skill->next)
        if (Skill->type == XML_ELEMENT_NODE)
            Output.Add(Field(Skill, "name"), peer::ParseUseable(Field(Skill, "useable")));
    return 0;
}
