// The names of the skills checked so far, to find a name given twice. A name is
// the tree's own text, so the table keeps only its hash and where its skill
// stands: 12 bytes a slot, in a table sized once for every child of the skill
// list, where a map of views would take about 70 bytes and an allocation a name.
#pragma once

#include "XMLReader/XMLNode.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace mkskills {

class TNameTable {
public:
    // A skill: its place among the skill list's children and its index as a skill.
    struct TSkillPlace {
        std::uint32_t Child;
        std::uint32_t Skill;
    };

    explicit TNameTable(const TXMLNode& SkillList);

    // Adds Name (not empty) for the skill at Place; gives the earlier skill of
    // that name instead when there is one.
    std::optional<TSkillPlace> Add(std::string_view Name, TSkillPlace Place);
    // The skill at a child place.
    const TXMLNode& SkillAt(std::uint32_t Child) const { return *List.Children[Child]; }

private:
    struct TSlot {
        std::uint32_t Hash;
        std::uint32_t Child; // Empty when no name is here
        std::uint32_t Skill;
    };
    static constexpr std::uint32_t Empty = UINT32_MAX;

    // The name of the skill at a child place: its first "name" child's value.
    std::string_view NameAt(std::uint32_t Child) const;

    const TXMLNode& List;
    std::vector<TSlot> Slots; // a power of two, at most three quarters used
};

} // namespace mkskills
