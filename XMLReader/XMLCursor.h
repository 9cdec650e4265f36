// The two ways the grammar reads its characters: straight from a text held in
// memory (TStringCursor, everything inline), or through the abstract source's
// operations (TSourceCursor, for any other TXMLReader). Both have the same
// operations with the same outcomes, so one grammar serves both.
#pragma once

#include "XMLReader/XMLReader.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mkskills {

// How a run of characters ended (TakeRun).
enum class TRunEnd {
    Stopped,  // on a character outside the set, which is current
    KeptLast, // KeepLast: on the text's last character, which is current and taken
    UsedUp,   // Advance: the run reached the text's end, an error for the caller
};

class TStringCursor {
public:
    using TState = TStringCursor;

    // NextIndex: the 0-based index of the character NextChar reads next.
    TStringCursor(std::string_view Text, std::int64_t NextIndex, unsigned char Current)
        : Begin(Text.data()), End(Text.data() + Text.size()), Next(Begin + NextIndex), Current(Current)
    {
    }
    std::int64_t NextIndex() const { return Next - Begin; }

    unsigned char Char() const { return Current; }
    bool AtEnd() const { return Next >= End; }
    void NextChar()
    {
        if (Next >= End) {
            Current = 0;
            return;
        }
        Current = static_cast<unsigned char>(*Next++);
    }
    // Whether the character after the current one is in Chars and is not the
    // text's last (where a literal would match early); a look ahead that
    // consumes nothing.
    bool NextIn(const TCharSet& Chars) const
    {
        return End - Next >= 2 && Chars[static_cast<unsigned char>(*Next)];
    }
    TState Save() const { return *this; }
    void Restore(const TState& State)
    {
        Next = State.Next;
        Current = State.Current;
    }
    void Free(TState&) const {}

    // The current character's offset, 0-based; the text's size once it is used up.
    std::int64_t Offset() const
    {
        if (Next >= End && Current == 0 && (End == Begin || End[-1] != '\0'))
            return End - Begin;
        return Next > Begin ? Next - Begin - 1 : 0;
    }
    std::int64_t OffsetOf(const char* Pointer) const
    {
        const auto Address = reinterpret_cast<std::uintptr_t>(Pointer);
        const auto First = reinterpret_cast<std::uintptr_t>(Begin);
        if (Pointer == nullptr || Address < First || Address - First > static_cast<std::uintptr_t>(End - Begin))
            return -1;
        return static_cast<std::int64_t>(Address - First);
    }

    // While the current character is in Chars: takes it into Out and moves on
    // as Step says. The run is found by scanning the text and then taken whole,
    // with the cursor left exactly where single steps would leave it.
    TRunEnd TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TXMLReader::TRunStep Step)
    {
        if (!InSet(Chars, Current))
            return TRunEnd::Stopped;
        const char* Stop = RunEnd(Chars, Next);
        if (Next > Begin && static_cast<unsigned char>(Next[-1]) == Current) {
            // The current character is the one before Next: the run is one piece of the text.
            Out.AppendShared(Next - 1, static_cast<std::size_t>(Stop - Next + 1));
        } else { // before the first character, or once the text is used up
            Out.Append(static_cast<char>(Current));
            Out.AppendShared(Next, static_cast<std::size_t>(Stop - Next));
        }
        if (Stop < End) { // the run stops before the text's end
            Current = static_cast<unsigned char>(*Stop);
            Next = Stop + 1;
            return TRunEnd::Stopped;
        }
        // The run takes the rest of the text, its last character included.
        if (Stop > Next)
            Current = static_cast<unsigned char>(End[-1]);
        Next = End;
        switch (Step) {
        case TXMLReader::TRunStep::Advance:
            return TRunEnd::UsedUp; // consuming the last character
        case TXMLReader::TRunStep::NextChar:
            Current = 0;
            return TRunEnd::Stopped;
        case TXMLReader::TRunStep::KeepLast:
            break;
        }
        return TRunEnd::KeptLast;
    }

    // When the current character begins a run of Chars that stops before the
    // text's end: takes the run and gives it as a view of the text. Otherwise
    // nothing moves. The common name and value cost no collector this way.
    bool TakeRunView(const TCharSet& Chars, std::string_view& Run)
    {
        if (!InSet(Chars, Current) || Next == Begin || static_cast<unsigned char>(Next[-1]) != Current)
            return false;
        const char* Stop = RunEnd(Chars, Next);
        if (Stop == End)
            return false;
        Run = std::string_view(Next - 1, static_cast<std::size_t>(Stop - Next + 1));
        Current = static_cast<unsigned char>(*Stop);
        Next = Stop + 1;
        return true;
    }

    // When the current character is a quote whose value holds only characters
    // of its set (InDouble or InSingle) and closes before the text's last
    // character: takes the value with both quotes and gives the characters
    // between them. Otherwise nothing moves.
    bool TakeQuotedRun(const TCharSet& InDouble, const TCharSet& InSingle, std::string_view& Run)
    {
        if ((Current != '"' && Current != '\'') || Next == Begin || Next[-1] != static_cast<char>(Current))
            return false;
        const char* Stop = RunEnd(Current == '"' ? InDouble : InSingle, Next);
        if (End - Stop < 2 || static_cast<unsigned char>(*Stop) != Current)
            return false; // a reference, a "<", or a value that does not close in time
        Run = std::string_view(Next, static_cast<std::size_t>(Stop - Next));
        Current = static_cast<unsigned char>(Stop[1]);
        Next = Stop + 2;
        return true;
    }

    void TakeCurrentChar(TXMLTextCollector& Out) const
    {
        if (Next > Begin && static_cast<unsigned char>(Next[-1]) == Current)
            Out.AppendShared(Next - 1, 1);
        else
            Out.Append(static_cast<char>(Current));
    }

    // Compares and consumes Literal (not empty) character by character; a match
    // is reported early once the text's last character has become current. The
    // cursor moves only when the literal matched.
    bool MatchLiteral(std::string_view Literal)
    {
        unsigned char Char = Current;
        const char* Ahead = Next;
        bool Matched = false;
        for (std::size_t K = 0;; ++K) {
            Matched = static_cast<unsigned char>(Literal[K]) == Char;
            if (Ahead >= End)
                Char = 0;
            else
                Char = static_cast<unsigned char>(*Ahead++);
            if (!Matched || Ahead >= End || K + 1 == Literal.size())
                break;
        }
        if (Matched) {
            Current = Char;
            Next = Ahead;
        }
        return Matched;
    }

private:
    // Where the run of Chars that begins at From stops: at the first byte
    // outside Chars, or at the text's end. Four bytes a step where four remain,
    // so the end is compared once for them: every name and value goes through here.
    const char* RunEnd(const TCharSet& Chars, const char* From) const
    {
        const char* Stop = From;
        while (End - Stop >= 4) {
            if (!Chars[static_cast<unsigned char>(Stop[0])])
                return Stop;
            if (!Chars[static_cast<unsigned char>(Stop[1])])
                return Stop + 1;
            if (!Chars[static_cast<unsigned char>(Stop[2])])
                return Stop + 2;
            if (!Chars[static_cast<unsigned char>(Stop[3])])
                return Stop + 3;
            Stop += 4;
        }
        while (Stop < End && Chars[static_cast<unsigned char>(*Stop)])
            ++Stop;
        return Stop;
    }

    const char* Begin;
    const char* End;
    const char* Next; // the character NextChar reads next
    unsigned char Current;
};

// The string reader's place taken into a cursor for a call's length, and given
// back however the call ends.
class TStringReaderCursor {
public:
    explicit TStringReaderCursor(TXMLStringReader& Reader)
        : Cursor(Reader.Text, Reader.Next, Reader.CurrentChar), Reader(Reader)
    {
    }
    ~TStringReaderCursor()
    {
        Reader.Next = Cursor.NextIndex();
        Reader.CurrentChar = Cursor.Char();
    }
    TStringReaderCursor(const TStringReaderCursor&) = delete;
    TStringReaderCursor& operator=(const TStringReaderCursor&) = delete;

    TStringCursor Cursor;

private:
    TXMLStringReader& Reader;
};

// Any other character source, through its operations.
class TSourceCursor {
public:
    using TState = TXMLReaderState*;

    explicit TSourceCursor(TXMLReader& Source) : Source(Source) {}

    unsigned char Char() const { return Source.CurrentChar; }
    bool AtEnd() const { return Source.AtEnd(); }
    void NextChar() { Source.NextChar(); }
    // A source has no look ahead: the grammar then tries every production.
    bool NextIn(const TCharSet&) const { return false; }
    TState Save() const { return Source.SaveState(); }
    void Restore(TState State) { Source.RestoreState(State); }
    void Free(TState State) const { Source.FreeState(State); }
    std::int64_t Offset() const { return Source.SourceOffset(); }
    std::int64_t OffsetOf(const char* Pointer) const { return Source.OffsetOf(Pointer); }

    // The source's own runs raise the error at the end of the text themselves.
    TRunEnd TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TXMLReader::TRunStep Step)
    {
        return Source.TakeRun(Chars, Out, Step) ? TRunEnd::KeptLast : TRunEnd::Stopped;
    }
    bool TakeRunView(const TCharSet&, std::string_view&) const { return false; } // runs are collected
    bool TakeQuotedRun(const TCharSet&, const TCharSet&, std::string_view&) const { return false; }
    void TakeCurrentChar(TXMLTextCollector& Out) const { Source.TakeCurrentChar(Out); }
    bool MatchLiteral(std::string_view Literal) { return Source.MatchLiteral(Literal); }

private:
    TXMLReader& Source;
};

} // namespace mkskills
