// The character sets, and the abstract source's own ways of taking runs and
// literals, one character at a time.
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"

namespace mkskills {

namespace {

// Letters, digits, byte 183 and "-.:_": every name-start character plus the characters allowed
// only after the first.
TCharSet BuildNameChars()
{
    TCharSet Set;
    for (unsigned char C = 'A'; C <= 'Z'; ++C)
        Set.set(C);
    for (unsigned char C = 'a'; C <= 'z'; ++C)
        Set.set(C);
    for (unsigned char C = '0'; C <= '9'; ++C)
        Set.set(C);
    Set.set(183);
    return Set | MakeCharSet("-.:_");
}

} // namespace

const TCharSet WhitespaceChars = MakeCharSet("\t\n\r ");
const TCharSet NameStartChars =
    MakeCharSet(":ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
const TCharSet NameChars = BuildNameChars();

// Literal must not be empty, since its first character is read unchecked. Each compared character
// is stepped past, even on a mismatch. The loop stops at a mismatch, at the source's end, or after
// Literal's last character.
bool TXMLReader::MatchLiteral(std::string_view Literal)
{
    TSavedState Saved(*this);
    bool Matched = false;
    for (std::size_t K = 0;; ++K) {
        Matched = static_cast<unsigned char>(Literal[K]) == CurrentChar;
        NextChar();
        if (!Matched || AtEnd() || K + 1 == Literal.size())
            break;
    }
    // On a mismatch the saved place is restored, so a failed match consumes nothing.
    if (!Matched)
        Saved.Restore();
    return Matched;
}

// Returns true only for KeepLast when the source ends inside the run. The last character then
// stays current instead of being stepped past. Advance steps by the reader's own checked step, the
// other modes by NextChar.
bool TXMLReader::TakeRun(const TCharSet& Chars, TXMLTextCollector& Out, TRunStep Step)
{
    while (InSet(Chars, CurrentChar)) {
        Out.Append(static_cast<char>(CurrentChar));
        if (Step == TRunStep::Advance) {
            Advance();
        } else {
            if (Step == TRunStep::KeepLast && AtEnd())
                return true;
            NextChar();
        }
    }
    return false;
}

// Appends without moving, so the caller decides when to step on.
void TXMLReader::TakeCurrentChar(TXMLTextCollector& Out)
{
    Out.Append(static_cast<char>(CurrentChar));
}

} // namespace mkskills
