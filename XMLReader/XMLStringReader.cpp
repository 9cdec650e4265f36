// The string reader's five operations and its fast hooks, all on its text
// through the same cursor the grammar reads it with.
#include "XMLReader/XMLCursor.h"

#include <typeinfo>

namespace mkskills {

std::int64_t TXMLStringReader::SourceOffset()
{
    return TStringCursor(Text, Next, CurrentChar).Offset();
}

std::int64_t TXMLStringReader::OffsetOf(const char* Pointer) const
{
    return TStringCursor(Text, Next, CurrentChar).OffsetOf(Pointer);
}

bool TXMLStringReader::AtEnd()
{
    return static_cast<std::int64_t>(Text.size()) <= Next;
}

void TXMLStringReader::NextChar()
{
    TStringReaderCursor(*this).Cursor.NextChar();
}

void TXMLStringReader::FreeState(TXMLReaderState* State)
{
    delete State;
}

void TXMLStringReader::RestoreState(TXMLReaderState* State)
{
    // The exact type is checked first, as the cheaper test.
    const auto* Saved = State != nullptr && typeid(*State) == typeid(TXMLStringReaderState)
                            ? static_cast<const TXMLStringReaderState*>(State)
                            : dynamic_cast<const TXMLStringReaderState*>(State);
    if (Saved == nullptr)
        throw EXMLError(TXMLErrorKind::InvalidReaderState);
    Next = Saved->Next;
    CurrentChar = Saved->CurrentChar;
}

TXMLReaderState* TXMLStringReader::SaveState()
{
    auto* State = new TXMLStringReaderState;
    State->Next = Next;
    State->CurrentChar = CurrentChar;
    return State;
}

bool TXMLStringReader::TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step)
{
    TRunEnd End = TRunEnd::Stopped;
    {
        TStringReaderCursor Place(*this);
        End = Place.Cursor.TakeRun(Chars, Out, Step);
    }
    if (End == TRunEnd::UsedUp)
        RaiseError(TXMLErrorKind::UnexpectedEnd); // consuming the last character
    return End == TRunEnd::KeptLast;
}

bool TXMLStringReader::MatchLiteral(std::string_view Literal)
{
    return TStringReaderCursor(*this).Cursor.MatchLiteral(Literal);
}

} // namespace mkskills
