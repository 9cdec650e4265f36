// The characters a production collects on its way through the text.
#pragma once

#include "XMLReader/XMLDocumentStore.h"
#include "XMLReader/XMLText.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mkskills {

// Characters a production collects. While they are one piece of the source's
// own text (which the document keeps), only where that piece stands is noted;
// anything else turns them into a copy.
class TXMLTextCollector {
public:
    // Bytes that stay where they are as long as the document. Inline: every
    // name and value of a document comes this way.
    void AppendShared(const char* Data, std::size_t Size)
    {
        if (Size == 0)
            return;
        if (!Copied && SharedSize == 0) {
            Shared = Data;
            SharedSize = Size;
        } else if (!Copied && Shared + SharedSize == Data) {
            SharedSize += Size; // the piece goes on where the text stands
        } else {
            AppendElsewhere(Data, Size);
        }
    }
    void Append(std::string_view Bytes);
    void Append(char C) { Append(std::string_view(&C, 1)); }
    // Appends Other, still shared when both are pieces that meet.
    void Append(const TXMLTextCollector& Other);
    // Takes back the last Count characters.
    void DropLast(std::size_t Count);

    std::string_view View() const { return Copied ? std::string_view(Copy) : std::string_view(Shared, SharedSize); }
    bool IsShared() const { return !Copied; }
    bool empty() const { return View().empty(); }
    // The text kept in Store: where it stands when it is shared, a copy otherwise.
    TXMLText Keep(TXMLDocumentStore& Store) const { return Copied ? Store.Copy(Copy) : Store.View(View()); }

private:
    // A piece that does not go on where the shared text stands.
    void AppendElsewhere(const char* Data, std::size_t Size);

    const char* Shared = nullptr;
    std::size_t SharedSize = 0;
    bool Copied = false;
    std::string Copy;
};

} // namespace mkskills
