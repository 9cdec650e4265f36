#include "XMLReader/XMLNodeText.h"

#include "XMLReader/XMLDocumentStore.h"

#include <memory>
#include <new>

namespace mkskills {

void TXMLNodeText::Release()
{
    if ((Word.Get() & OwnedFlag) != 0)
        delete Long();
}

TXMLNodeText& TXMLNodeText::Assign(const TXMLText& Text)
{
    // The new word is made before anything is released: Text may be this
    // text's own.
    const char* const Data = Text.data();
    const std::size_t Size = Text.size();
    const std::uint64_t Document = Word.Get() & InDocumentFlag;
    std::unique_ptr<TXMLLongText> Owned;
    std::uint64_t New = 0;
    if (Size <= MaxInlineSize && (FitsAddressBits(Data) || Size == 0)) {
        const void* Place = FitsAddressBits(Data) ? Data : nullptr; // an empty text needs no place
        New = AddressBitsOf(Place) | (std::uint64_t(Size) << LengthShift) | Document;
    } else if (Document != 0) {
        New = AddressBitsOf(TXMLDocumentStore::At(this).NewLongText(Data, Size)) | (LongLength << LengthShift) | Document;
    } else {
        Owned = std::make_unique<TXMLLongText>(TXMLLongText{Data, Size});
        New = AddressBitsOf(Owned.get()) | (LongLength << LengthShift) | OwnedFlag;
    }
    Release();
    Word.Set(New);
    Owned.release();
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
