// A character source that implements only the five source operations, one
// character at a time: whatever it reads, TXMLStringReader's fast paths must
// read the same way. The tests and a fuzz target compare the two.
#pragma once

#include "XMLReader/XMLReader.h"
#include "tests/support/XMLTreeText.h"

#include <cstdint>
#include <string>

namespace mkskills {

struct TPlainState : TXMLReaderState {
    std::size_t Next = 0;
    unsigned char Current = 0;
};

// Implements the five operations and nothing else.
class TPlainReader : public TXMLReader {
public:
    explicit TPlainReader(std::string Text) : Text(std::move(Text)) {}
    std::string Text;
    std::size_t Next = 0; // index of the character NextChar reads next

    bool AtEnd() override { return Next >= Text.size(); }
    void FreeState(TXMLReaderState* State) override { delete State; }
    void NextChar() override
    {
        if (Next >= Text.size()) {
            CurrentChar = 0;
            return;
        }
        CurrentChar = static_cast<unsigned char>(Text[Next++]);
    }
    void RestoreState(TXMLReaderState* State) override
    {
        const auto& Saved = dynamic_cast<TPlainState&>(*State);
        Next = Saved.Next;
        CurrentChar = Saved.Current;
    }
    TXMLReaderState* SaveState() override
    {
        auto* State = new TPlainState;
        State->Next = Next;
        State->Current = CurrentChar;
        return State;
    }
};

// The tree or the error, then where the reader stopped.
inline std::string Outcome(TXMLReader& Reader, std::int64_t (*Position)(TXMLReader&))
{
    const std::string Read = DocumentOutcome(Reader); // before the position it leaves
    return Read + " at " + std::to_string(Position(Reader)) + "/" + std::to_string(Reader.CurrentChar);
}

inline std::int64_t StringPosition(TXMLReader& Reader) { return static_cast<TXMLStringReader&>(Reader).NextIndex(); }
inline std::int64_t PlainPosition(TXMLReader& Reader)
{
    return static_cast<std::int64_t>(static_cast<TPlainReader&>(Reader).Next);
}

// The tree or the error, and the final position, of Text read through each source.
inline std::string FastSourceOutcome(const std::string& Text)
{
    TXMLStringReader Reader(Text);
    return Outcome(Reader, StringPosition);
}

inline std::string PlainSourceOutcome(const std::string& Text)
{
    TPlainReader Reader(Text);
    return Outcome(Reader, PlainPosition);
}

} // namespace mkskills
