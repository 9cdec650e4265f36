#include "XMLReader/XMLNodeText.h"

#include "XMLReader/XMLDocumentStore.h"

#include <memory>
#include <new>

namespace mkskills {

void TXMLNodeText::Pack(const void* Pointer, std::uint64_t Length, std::uint64_t Flags)
{
    const auto Address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Pointer));
    if ((Address & ~AddressMask) != 0)
        throw std::bad_alloc(); // no platform the program runs on gives such an address
    Word.Set(Address | (Length << LengthShift) | Flags);
}

void TXMLNodeText::Release()
{
    if ((Word.Get() & OwnedFlag) != 0)
        delete Long();
}

TXMLNodeText& TXMLNodeText::Assign(const TXMLText& Text)
{
    // Read before anything is released: Text may be this text's own.
    const char* const Data = Text.data();
    const std::size_t Size = Text.size();
    const std::uint64_t Document = Word.Get() & InDocumentFlag;
    const auto Address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Data));
    if (Size <= MaxInlineSize && ((Address & ~AddressMask) == 0 || Size == 0)) {
        Release();
        Pack((Address & ~AddressMask) == 0 ? Data : nullptr, Size, Document); // an empty text needs no place
    } else if (Document != 0) {
        const TXMLLongText* Record = TXMLDocumentStore::At(this).NewLongText(Data, Size);
        Release();
        Pack(Record, LongLength, Document);
    } else {
        auto Record = std::make_unique<TXMLLongText>(TXMLLongText{Data, Size});
        const std::uint64_t Old = Word.Get();
        Pack(Record.get(), LongLength, OwnedFlag);
        Record.release();
        if ((Old & OwnedFlag) != 0)
            delete reinterpret_cast<const TXMLLongText*>(Old & AddressMask);
    }
    return *this;
}

TXMLNodeText::operator TXMLText() const
{
    if (!IsLong())
        return TXMLText(reinterpret_cast<const char*>(Address()), Length());
    // A copy that does not lean on the record wherever a short view can hold it.
    const TXMLLongText* Record = Long();
    return Record->Size <= TXMLText::MaxShortSize ? TXMLText(Record->Data, Record->Size) : TXMLText(Record);
}

} // namespace mkskills
