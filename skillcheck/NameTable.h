// The skills that repeat an earlier skill's name. Found before the skills are
// checked, from one pass over the skill list: each name's hash and place,
// sorted by hash, so that only names that share a hash are compared. The check
// then asks for each skill in order, without a lookup in a large table: a
// table with a slot a name cost a cache miss a skill.
#pragma once

#include "XMLReader/XMLNode.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace mkskills {

class TNameTable {
public:
    // A skill: its place among the skill list's children and its index as a skill.
    struct TSkillPlace {
        std::uint32_t Child;
        std::uint32_t Skill;
    };

    explicit TNameTable(const TXMLNode& SkillList);

    // Asked for every skill with a name, in order: the first skill with the
    // same name when this one is not it.
    std::optional<TSkillPlace> Earlier(TSkillPlace Place);
    // The skill at a child place.
    const TXMLNode& SkillAt(std::uint32_t Child) const { return *List.Children[Child]; }

private:
    const TXMLNode& List;
    std::unordered_map<std::uint32_t, std::uint32_t> FirstOf; // a repeating skill's child: the first's
    std::unordered_map<std::uint32_t, std::uint32_t> SkillOf; // a repeated name's first child: its skill index
};

// A skill's name as mkskills reads it: its first "name" child's value.
std::string_view SkillName(const TXMLNode& Skill);

} // namespace mkskills
