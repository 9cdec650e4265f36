#include "XMLReader/XMLTextCollector.h"

namespace mkskills {

void TXMLTextCollector::AppendElsewhere(const char* Data, std::size_t Size)
{
    Append(std::string_view(Data, Size));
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
