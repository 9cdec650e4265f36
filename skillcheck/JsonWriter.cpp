/*
 * Writes indented JSON text either to a stream or, while held, into a caller's string, and all
 * output passes through Put. Each value first calls BeginValue, which reads the shared Layout.
 * After a Key it writes nothing, since the key already put ": "; otherwise it puts "\n" or ",\n"
 * and the indent, according to whether the enclosing container has had a member yet. Open and
 * Close raise and lower Layout.Depth with its Empty flag. Hold copies Layout into HeldLayout so
 * that Drop can go back to it, while Release keeps the layout that the held writes left.
 */
#include "skillcheck/JsonWriter.h"

#include "skillcheck/Utf8.h"
#include "Strlib/Hex.h"

#include <algorithm>
#include <charconv>

namespace mkskills {

void TJsonWriter::Put(std::string_view Text)
{
    if (Buffer != nullptr)
        Buffer->append(Text);
    else
        Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}

void TJsonWriter::Indent(int Depth)
{
    static constexpr std::string_view Spaces = "                                ";
    // The indent is written in pieces of at most 32 spaces taken from a fixed string, so it asks
    // for no memory: depth 20 gives 40 spaces, written as 32 and then 8.
    for (auto Left = static_cast<std::size_t>(Depth) * 2; Left > 0;) {
        const std::size_t Now = std::min(Left, Spaces.size());
        Put(Spaces.substr(0, Now));
        Left -= Now;
    }
}

// Before a value: after a key nothing more; in an array, the line it stands on.
void TJsonWriter::BeginValue()
{
    if (Layout.AfterKey) {
        Layout.AfterKey = false;
        return;
    }
    if (Layout.Depth == 0)
        return;
    bool& Empty = Layout.Empty[static_cast<std::size_t>(Layout.Depth - 1)];
    Put(Empty ? "\n" : ",\n");
    Empty = false;
    Indent(Layout.Depth);
}

void TJsonWriter::Key(std::string_view Name)
{
    // Key belongs inside an object, where Depth is at least 1, because it reads the flag of Depth
    // - 1.
    bool& Empty = Layout.Empty[static_cast<std::size_t>(Layout.Depth - 1)];
    Put(Empty ? "\n" : ",\n");
    Empty = false;
    Indent(Layout.Depth);
    Put("\"");
    StringPiece(Name);
    Put("\": ");
    Layout.AfterKey = true;
}

void TJsonWriter::Open(char Bracket)
{
    BeginValue();
    Put(std::string_view(&Bracket, 1));
    // The new level is marked empty before Depth rises, so the first value in it puts "\n" and no
    // comma.
    Layout.Empty[static_cast<std::size_t>(Layout.Depth)] = true;
    ++Layout.Depth;
}

void TJsonWriter::Close(char Bracket)
{
    --Layout.Depth;
    // An empty container gets no line break or indent, so it closes on the line it opened on, as
    // {} or [].
    if (!Layout.Empty[static_cast<std::size_t>(Layout.Depth)]) {
        Put("\n");
        Indent(Layout.Depth);
    }
    Put(std::string_view(&Bracket, 1));
}

void TJsonWriter::String(std::string_view Text)
{
    BeginString();
    StringPiece(Text);
    EndString();
}

void TJsonWriter::BeginString()
{
    BeginValue();
    Put("\"");
}

void TJsonWriter::EndString()
{
    Put("\"");
}

void TJsonWriter::StringPiece(std::string_view Text)
{
    std::size_t Plain = 0; // the start of bytes not yet written that need no escape
    const auto Flush = [&](std::size_t End) { Put(Text.substr(Plain, End - Plain)); };
    for (std::size_t At = 0; At < Text.size();) {
        const auto Byte = static_cast<unsigned char>(Text[At]);
        // Bytes from 0x80 are read as UTF-8 sequences. A valid sequence stays in the plain run. An
        // invalid one has the run flushed before it, is replaced by EF BF BD (the UTF-8 of
        // U+FFFD), and its C.Bytes bytes are skipped.
        if (Byte >= 0x80) {
            const TUtf8Char C = NextUtf8Char(Text, At);
            if (!C.Valid) {
                Flush(At);
                Put("\xEF\xBF\xBD");
                Plain = At + C.Bytes;
            }
            At += C.Bytes;
            continue;
        }
        // 0x7F passes as plain text; only bytes below 0x20, the quote and the backslash are
        // escaped.
        if (Byte >= 0x20 && Byte != '"' && Byte != '\\') {
            ++At;
            continue;
        }
        Flush(At);
        switch (Byte) {
        case '"': Put("\\\""); break;
        case '\\': Put("\\\\"); break;
        case '\b': Put("\\b"); break;
        case '\f': Put("\\f"); break;
        case '\n': Put("\\n"); break;
        case '\r': Put("\\r"); break;
        case '\t': Put("\\t"); break;
        default: {
            const char Escape[] = {'\\', 'u', '0', '0', HexDigit(Byte >> 4, true), HexDigit(Byte, true)};
            Put(std::string_view(Escape, sizeof Escape));
        }
        }
        Plain = ++At;
    }
    Flush(Text.size());
}

void TJsonWriter::Number(std::int64_t Value)
{
    BeginValue();
    // 24 bytes hold any int64, whose longest text, -9223372036854775808, has 20 characters.
    char Digits[24];
    const auto End = std::to_chars(Digits, Digits + sizeof Digits, Value).ptr;
    Put(std::string_view(Digits, static_cast<std::size_t>(End - Digits)));
}

void TJsonWriter::Bool(bool Value)
{
    BeginValue();
    Put(Value ? "true" : "false");
}

void TJsonWriter::Hold(std::string& Into)
{
    Into.clear();
    Buffer = &Into;
    HeldLayout = Layout;
}

void TJsonWriter::Release()
{
    std::string* Held = Buffer;
    // Buffer is cleared before Put, so the held text goes to the stream and not back into itself.
    Buffer = nullptr;
    Put(*Held);
    Held->clear();
}

void TJsonWriter::Drop() noexcept
{
    if (Buffer == nullptr)
        return; // nothing is held
    Buffer->clear();
    Buffer = nullptr;
    Layout = HeldLayout;
}

} // namespace mkskills
