#include "skillcheck/NameTable.h"

#include "app/SkillList.h"

#include <array>
#include <functional>
#include <vector>

namespace mkskills {

namespace {

struct TNamed {
    std::uint32_t Hash;
    std::uint32_t Child;
};

// Sorts by hash, a byte a pass from the lowest: stable, so the children of one
// hash stay in their order, the first of each name first.
void SortByHash(std::vector<TNamed>& Names)
{
    std::vector<TNamed> Sorted(Names.size());
    for (int Shift = 0; Shift < 32; Shift += 8) {
        std::array<std::size_t, 257> Starts{};
        for (const TNamed& Named : Names)
            ++Starts[((Named.Hash >> Shift) & 0xFF) + 1];
        for (std::size_t Byte = 1; Byte < Starts.size(); ++Byte)
            Starts[Byte] += Starts[Byte - 1];
        for (const TNamed& Named : Names)
            Sorted[Starts[(Named.Hash >> Shift) & 0xFF]++] = Named;
        Names.swap(Sorted);
    }
}

} // namespace

std::string_view SkillName(const TXMLNode& Skill)
{
    const TXMLNode* Name = Skill.FindChild("name");
    return Name != nullptr ? std::string_view(Name->Value) : std::string_view();
}

TNameTable::TNameTable(const TXMLNode& SkillList) : List(SkillList)
{
    std::vector<TNamed> Names;
    for (std::uint32_t Child = 0; Child < SkillList.Children.size(); ++Child) {
        const TXMLNode& Node = *SkillList.Children[Child];
        if (!IsSkill(Node))
            continue;
        if (const std::string_view Name = SkillName(Node); !Name.empty())
            Names.push_back({static_cast<std::uint32_t>(std::hash<std::string_view>()(Name)), Child});
    }
    SortByHash(Names);
    // Within a run of one hash, each name is compared with the first child of
    // each distinct name seen in the run so far (one, but for collisions).
    std::vector<std::uint32_t> Firsts;
    for (std::size_t Run = 0; Run < Names.size();) {
        std::size_t End = Run + 1;
        while (End < Names.size() && Names[End].Hash == Names[Run].Hash)
            ++End;
        Firsts.assign(1, Names[Run].Child);
        for (std::size_t At = Run + 1; At < End; ++At) {
            const std::uint32_t Child = Names[At].Child;
            const std::string_view Name = SkillName(SkillAt(Child));
            bool Repeats = false;
            for (const std::uint32_t First : Firsts) {
                if (SkillName(SkillAt(First)) == Name) {
                    FirstOf[Child] = First;
                    SkillOf[First] = 0; // its index, once the check reaches it
                    Repeats = true;
                    break;
                }
            }
            if (!Repeats)
                Firsts.push_back(Child);
        }
        Run = End;
    }
}

std::optional<TNameTable::TSkillPlace> TNameTable::Earlier(TSkillPlace Place)
{
    if (FirstOf.empty())
        return std::nullopt;
    if (const auto First = SkillOf.find(Place.Child); First != SkillOf.end())
        First->second = Place.Skill; // the first of its name: later ones name it
    const auto Found = FirstOf.find(Place.Child);
    if (Found == FirstOf.end())
        return std::nullopt;
    return TSkillPlace{Found->second, SkillOf.at(Found->second)};
}

} // namespace mkskills
