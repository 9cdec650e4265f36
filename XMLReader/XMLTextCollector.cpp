#include "XMLReader/XMLTextCollector.h"

namespace mkskills {

void TXMLTextCollector::AppendShared(const char* Data, std::size_t Size)
{
    if (Size == 0)
        return;
    if (Copied) {
        Copy.append(Data, Size);
    } else if (SharedSize == 0) {
        Shared = Data;
        SharedSize = Size;
    } else if (Shared + SharedSize == Data) {
        SharedSize += Size; // the piece goes on where the text stands
    } else {
        Append(std::string_view(Data, Size));
    }
}

void TXMLTextCollector::Append(std::string_view Bytes)
{
    if (!Copied) {
        Copy.assign(Shared, SharedSize);
        Copied = true;
    }
    Copy.append(Bytes);
}

void TXMLTextCollector::Append(const TXMLTextCollector& Other)
{
    if (Other.IsShared())
        AppendShared(Other.Shared, Other.SharedSize);
    else
        Append(std::string_view(Other.Copy));
}

void TXMLTextCollector::DropLast(std::size_t Count)
{
    if (Copied)
        Copy.resize(Copy.size() - Count);
    else
        SharedSize -= Count;
}

} // namespace mkskills
