#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"

#include <typeinfo>

namespace mkskills {

std::int64_t TXMLStringReader::SourceOffset()
{
    // Position is one past the current character, 1-based; once the text is
    // used up the current character is 0 and stands at its end.
    const auto Size = static_cast<std::int64_t>(Text.size());
    if (Position > Size && (CurrentChar == 0 && (Size == 0 || Text.back() != '\0')))
        return Size;
    return Position >= 2 ? Position - 2 : 0;
}

std::int64_t TXMLStringReader::OffsetOf(const char* Pointer) const
{
    const auto Address = reinterpret_cast<std::uintptr_t>(Pointer);
    const auto Begin = reinterpret_cast<std::uintptr_t>(Text.data());
    if (Pointer == nullptr || Address < Begin || Address - Begin > Text.size())
        return -1;
    return static_cast<std::int64_t>(Address - Begin);
}

bool TXMLStringReader::AtEnd()
{
    return static_cast<std::int64_t>(Text.size()) < Position;
}

void TXMLStringReader::FreeState(TXMLReaderState* State)
{
    if (!SpareState && State != nullptr && typeid(*State) == typeid(TXMLStringReaderState))
        SpareState.reset(static_cast<TXMLStringReaderState*>(State));
    else
        delete State;
}

void TXMLStringReader::NextChar()
{
    if (static_cast<std::int64_t>(Text.size()) < Position) {
        CurrentChar = 0;
        return;
    }
    CurrentChar = static_cast<unsigned char>(Text[static_cast<std::size_t>(Position - 1)]);
    ++Position;
}

void TXMLStringReader::RestoreState(TXMLReaderState* State)
{
    // The exact type is checked first, as the cheaper test.
    const auto* Saved = State != nullptr && typeid(*State) == typeid(TXMLStringReaderState)
                            ? static_cast<const TXMLStringReaderState*>(State)
                            : dynamic_cast<const TXMLStringReaderState*>(State);
    if (Saved == nullptr)
        throw EXMLError(TXMLErrorKind::InvalidReaderState);
    Position = Saved->Position;
    CurrentChar = Saved->CurrentChar;
}

TXMLReaderState* TXMLStringReader::SaveState()
{
    TXMLStringReaderState* State =
        SpareState ? SpareState.release() : new TXMLStringReaderState;
    State->Position = Position;
    State->CurrentChar = CurrentChar;
    return State;
}

// The run is CurrentChar followed by the characters from Position on; it is
// found by scanning Text and then taken, with the reader left exactly where
// the default's character-by-character steps would leave it.
bool TXMLStringReader::TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step)
{
    if (!InSet(Chars, CurrentChar))
        return false;
    const std::size_t Size = Text.size();
    const std::size_t Next = static_cast<std::size_t>(Position - 1); // index of the next character
    const char* const Data = Text.data();
    std::size_t End = Next;
    while (End < Size && Chars[static_cast<unsigned char>(Data[End])])
        ++End;

    if (Next > 0 && static_cast<unsigned char>(Data[Next - 1]) == CurrentChar) {
        // The current character is the one before Next: the run is one piece of Text.
        Out.AppendShared(Data + Next - 1, End - Next + 1);
    } else { // before the first character, or once the text is used up
        Out.Append(static_cast<char>(CurrentChar));
        Out.AppendShared(Data + Next, End - Next);
    }

    if (End < Size) { // the run stops before the text's end: Text[End] becomes current
        CurrentChar = static_cast<unsigned char>(Text[End]);
        Position = static_cast<std::int64_t>(End) + 2;
        return false;
    }
    // The run takes the rest of the text, its last character included.
    if (End > Next)
        CurrentChar = static_cast<unsigned char>(Text[Size - 1]);
    Position = static_cast<std::int64_t>(Size) + 1;
    switch (Step) {
    case TRunStep::Advance:
        RaiseError(TXMLErrorKind::UnexpectedEnd); // consuming the last character
    case TRunStep::NextChar:
        CurrentChar = 0; // used up
        return false;
    case TRunStep::KeepLast:
        break;
    }
    return true;
}

void TXMLStringReader::TakeCurrentChar(TXMLTextCollector& Out)
{
    const std::size_t Next = static_cast<std::size_t>(Position - 1);
    if (Next > 0 && static_cast<unsigned char>(Text[Next - 1]) == CurrentChar)
        Out.AppendShared(Text.data() + Next - 1, 1);
    else
        Out.Append(static_cast<char>(CurrentChar));
}

// MatchText's steps on the text itself: no state object, and the reader moves
// only when the literal matched.
bool TXMLStringReader::MatchLiteral(std::string_view Literal)
{
    const std::int64_t Size = static_cast<std::int64_t>(Text.size());
    unsigned char Current = CurrentChar;
    std::int64_t Next = Position;
    bool Matched = false;
    for (std::size_t K = 0;; ++K) {
        Matched = static_cast<unsigned char>(Literal[K]) == Current;
        if (Next > Size) { // NextChar past the end
            Current = 0;
        } else {
            Current = static_cast<unsigned char>(Text[static_cast<std::size_t>(Next - 1)]);
            ++Next;
        }
        if (!Matched || Next > Size || K + 1 == Literal.size())
            break;
    }
    if (Matched) {
        CurrentChar = Current;
        Position = Next;
    }
    return Matched;
}

} // namespace mkskills
