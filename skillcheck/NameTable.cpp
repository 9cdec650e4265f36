#include "skillcheck/NameTable.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace mkskills {

TNameTable::TNameTable(const TXMLNode& SkillList) : List(SkillList)
{
    // Every skill is a child of the list, so the table never grows.
    const std::size_t Most = SkillList.Children.size();
    Slots.assign(std::bit_ceil(std::max<std::size_t>(16, Most + Most / 3 + 1)), TSlot{0, Empty, 0});
}

std::string_view TNameTable::NameAt(std::uint32_t Child) const
{
    const TXMLNode* Name = List.Children[Child]->FindChild("name");
    return Name != nullptr ? std::string_view(Name->Value) : std::string_view();
}

std::optional<TNameTable::TSkillPlace> TNameTable::Add(std::string_view Name, TSkillPlace Place)
{
    const auto Hash = static_cast<std::uint32_t>(std::hash<std::string_view>()(Name));
    const std::size_t Mask = Slots.size() - 1;
    for (std::size_t At = Hash & Mask;; At = (At + 1) & Mask) {
        TSlot& Slot = Slots[At];
        if (Slot.Child == Empty) {
            Slot = {Hash, Place.Child, Place.Skill};
            return std::nullopt;
        }
        if (Slot.Hash == Hash && NameAt(Slot.Child) == Name)
            return TSkillPlace{Slot.Child, Slot.Skill};
    }
}

} // namespace mkskills
