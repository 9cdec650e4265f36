#include "skilldump/SkillDump.h"
#include "Strlib/Hex.h"

#include <algorithm>
#include <limits>

namespace mkskills {

namespace {

// The file names, for the messages.
const std::string IndexFile = IndexFileName;
const std::string DataFile = DataFileName;

std::string Dec(std::int64_t Value)
{
    return std::to_string(Value);
}

std::string Dec(std::uint64_t Value)
{
    return std::to_string(Value);
}

void WritePadded(std::ostream& Out, std::string_view Text, std::size_t Width)
{
    for (std::size_t I = Text.size(); I < Width; ++I)
        Out.put(' ');
    Out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
}

// Why a consumer cannot read the record's data; the record must be unreadable.
std::string UnreadableReason(const TIndexRecord& Record)
{
    if (Record.Length < 1)
        return "Length below 1";
    if (Record.Offset < 0)
        return "negative Offset";
    return "past the end of " + DataFile;
}

// An Extra field as a listing shows bytes.
std::string ExtraText(const std::array<char, 4>& Extra)
{
    return EscapeBytes({Extra.data(), Extra.size()});
}

// The escapes of one byte, written at Text, which has room for the longest
// (MaxEscapeSize); each gives the number of characters written.
constexpr std::size_t MaxEscapeSize = 6; // "&#255;", "&quot;"

std::size_t EscapeListingByte(unsigned char Byte, char* Text)
{
    if (Byte == '\\' || Byte == '"') {
        Text[0] = '\\';
        Text[1] = static_cast<char>(Byte);
        return 2;
    }
    if (Byte >= 32 && Byte <= 126) {
        Text[0] = static_cast<char>(Byte);
        return 1;
    }
    WriteHexEscape(Byte, Text);
    return 4;
}

std::size_t PutEscape(std::string_view Escape, char* Text)
{
    std::copy(Escape.begin(), Escape.end(), Text);
    return Escape.size();
}

// The escape of one byte of an attribute value. Bytes from FirstRawHigh up
// stand as they are (256: none does); the rest above 127 and every control
// character become &#N;, which mkskills reads back as the one byte N. Raw
// control characters would not survive: other XML tools refuse them or turn
// tabs and line breaks in an attribute into spaces.
struct TXmlByteEscape {
    unsigned FirstRawHigh = 256;

    std::size_t operator()(unsigned char Byte, char* Text) const
    {
        switch (Byte) {
        case '&':
            return PutEscape("&amp;", Text);
        case '<':
            return PutEscape("&lt;", Text);
        case '"':
            return PutEscape("&quot;", Text);
        default:
            break;
        }
        if ((Byte >= 32 && Byte <= 126) || Byte >= FirstRawHigh) {
            Text[0] = static_cast<char>(Byte);
            return 1;
        }
        std::size_t Size = 0;
        Text[Size++] = '&';
        Text[Size++] = '#';
        if (Byte >= 100)
            Text[Size++] = static_cast<char>('0' + Byte / 100);
        if (Byte >= 10)
            Text[Size++] = static_cast<char>('0' + Byte / 10 % 10);
        Text[Size++] = static_cast<char>('0' + Byte % 10);
        Text[Size++] = ';';
        return Size;
    }
};

// How Name's bytes are written in a file of Encoding: a UTF-8 name as its text,
// or under Latin-1 every byte but the control characters 128 to 159 as it is.
TXmlByteEscape XmlEscapeFor(std::string_view Name, TXmlEncoding Encoding)
{
    if (Encoding == TXmlEncoding::Latin1)
        return TXmlByteEscape{160};
    return TXmlByteEscape{IsXmlUtf8Text(Name) ? 128u : 256u};
}

bool HasHighBytes(std::string_view Bytes)
{
    return std::any_of(Bytes.begin(), Bytes.end(), [](char C) { return static_cast<unsigned char>(C) > 127; });
}

// Escapes Bytes into a buffer of fixed size and hands each full buffer, and
// the rest at the end, to Sink, which gives false to stop: the escaped text of
// a name can be four times its size, and a name can be as large as skills.mul.
template <typename TEscape, typename TSink>
void EscapeInChunks(std::string_view Bytes, TEscape Escape, TSink&& Sink)
{
    char Buffer[16384];
    std::size_t Used = 0;
    for (const char C : Bytes) {
        if (sizeof Buffer - Used < MaxEscapeSize) {
            if (!Sink(std::string_view(Buffer, Used)))
                return;
            Used = 0;
        }
        Used += Escape(static_cast<unsigned char>(C), Buffer + Used);
    }
    if (Used > 0)
        Sink(std::string_view(Buffer, Used));
}

auto AppendTo(std::string& Text)
{
    return [&Text](std::string_view Chunk) {
        Text.append(Chunk);
        return true;
    };
}

auto WriteTo(std::ostream& Out)
{
    return [&Out](std::string_view Chunk) {
        Out.write(Chunk.data(), static_cast<std::streamsize>(Chunk.size()));
        return static_cast<bool>(Out);
    };
}

} // namespace

std::string Plural(std::uint64_t Number, const char* Singular, const char* PluralForm)
{
    return Dec(Number) + " " + (Number == 1 ? Singular : PluralForm);
}

std::string EscapeBytes(std::string_view Bytes)
{
    std::string Text;
    Text.reserve(Bytes.size());
    EscapeInChunks(Bytes, EscapeListingByte, AppendTo(Text));
    return Text;
}

bool IsXmlUtf8Text(std::string_view Bytes)
{
    const auto* P = reinterpret_cast<const unsigned char*>(Bytes.data());
    const auto* const End = P + Bytes.size();
    while (P != End) {
        const unsigned char Lead = *P++;
        if (Lead < 0x80)
            continue;
        // How many continuation bytes follow, and the range of the first:
        // narrower after E0, ED, F0 and F4, which shuts out longer forms than
        // needed, the surrogates and anything past U+10FFFF.
        std::size_t More = 0;
        unsigned char Low = 0x80;
        unsigned char High = 0xBF;
        if (Lead >= 0xC2 && Lead <= 0xDF) {
            More = 1;
        } else if (Lead >= 0xE0 && Lead <= 0xEF) {
            More = 2;
            Low = Lead == 0xE0 ? 0xA0 : 0x80;
            High = Lead == 0xED ? 0x9F : 0xBF;
        } else if (Lead >= 0xF0 && Lead <= 0xF4) {
            More = 3;
            Low = Lead == 0xF0 ? 0x90 : 0x80;
            High = Lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(End - P) < More || P[0] < Low || P[0] > High)
            return false;
        for (std::size_t K = 1; K < More; ++K)
            if ((P[K] & 0xC0) != 0x80)
                return false;
        if (Lead == 0xEF && P[0] == 0xBF && P[1] >= 0xBE) // U+FFFE and U+FFFF
            return false;
        P += More;
    }
    return true;
}

TXmlEncoding XmlEncodingOf(const TSkillFiles& Files)
{
    bool HighBytes = false;
    for (std::size_t I = 0; I < IndexRecordCount(Files.Index.size()); ++I) {
        TDataRecord Data;
        if (!TryDecodeDataRecord(Files.Data, IndexRecordAt(Files.Index, I), Data) || !HasHighBytes(Data.Name))
            continue;
        if (IsXmlUtf8Text(Data.Name))
            return TXmlEncoding::Utf8;
        HighBytes = true;
    }
    return HighBytes ? TXmlEncoding::Latin1 : TXmlEncoding::Utf8;
}

std::string XmlAttributeText(std::string_view Bytes, TXmlEncoding Encoding)
{
    std::string Text;
    Text.reserve(Bytes.size());
    EscapeInChunks(Bytes, XmlEscapeFor(Bytes, Encoding), AppendTo(Text));
    return Text;
}

void WriteEscapedBytes(std::ostream& Out, std::string_view Bytes)
{
    EscapeInChunks(Bytes, EscapeListingByte, WriteTo(Out));
}

void WriteXmlAttributeText(std::ostream& Out, std::string_view Bytes, TXmlEncoding Encoding)
{
    EscapeInChunks(Bytes, XmlEscapeFor(Bytes, Encoding), WriteTo(Out));
}

std::string FaultText(const TFault& Fault)
{
    const std::int64_t Offset = Fault.Entry.Offset;
    const std::int64_t Length = Fault.Entry.Length;
    const std::int64_t End = Offset + std::max<std::int64_t>(Length, 0);
    const std::uint64_t Index = Fault.Record.value_or(0);
    std::string Text;
    switch (Fault.Kind) {
    case TFaultKind::IncompleteRecord:
        Text = "incomplete: " + IndexFile + " ends " + Plural(Fault.FileSize % IndexRecordSize, "byte", "bytes") +
               " into it (its size, " + Dec(Fault.FileSize) + ", is not a multiple of " +
               Dec(std::uint64_t{IndexRecordSize}) + ")";
        break;
    case TFaultKind::WrongExtra:
        Text = "Extra is \"" + ExtraText(Fault.Entry.Extra) + "\", not \"" + ExtraText(IndexExtra) + "\"";
        break;
    case TFaultKind::LengthTooSmall:
        Text = "Length " + Dec(Length) + " is below 1";
        break;
    case TFaultKind::NegativeOffset:
        Text = "Offset " + Dec(Offset) + " is negative";
        break;
    case TFaultKind::Gap:
        Text = "gap of " + Plural(static_cast<std::uint64_t>(Offset - Fault.PreviousEnd), "byte", "bytes") +
               " before it: Offset " + Dec(Offset) + ", " +
               (Index == 0 ? std::string("the first record must start at 0")
                           : "record " + Dec(Index - 1) + " ends at " + Dec(Fault.PreviousEnd));
        break;
    case TFaultKind::Overlap:
    case TFaultKind::OutOfOrder:
        Text = (Fault.Kind == TFaultKind::Overlap ? "overlaps record " : "lies before record ") + Dec(Index - 1) +
               ", which starts at " + Dec(Fault.PreviousStart) + " and ends at " + Dec(Fault.PreviousEnd) +
               ": Offset " + Dec(Offset) + ", Length " + Dec(Length);
        break;
    case TFaultKind::PastDataEnd:
        Text = "reaches past the end of " + DataFile + ": Offset " + Dec(Offset) + " and Length " + Dec(Length) +
               " end at " + Dec(End) + ", the file has " + Plural(Fault.FileSize, "byte", "bytes");
        break;
    case TFaultKind::DataSize:
        Text = DataFile + ": " + Plural(Fault.FileSize, "byte", "bytes") + ", but the Lengths add up to " +
               Dec(Fault.LengthSum) + " (" +
               (Fault.FileSize > Fault.LengthSum ? Dec(Fault.FileSize - Fault.LengthSum) + " more)"
                                                 : Dec(Fault.LengthSum - Fault.FileSize) + " fewer)");
        break;
    case TFaultKind::DataTooLarge:
        Text = DataFile + ": " + Dec(Fault.FileSize) + " bytes, more than an Offset can reach (" +
               Dec(MaxSkillDataSize) + ")";
        break;
    }
    return Fault.Record ? "record " + Dec(Index) + ": " + Text : Text;
}

std::uint64_t CheckSkillFiles(const TSkillFiles& Files, const std::function<void(const TFault&)>& Report)
{
    std::uint64_t Faults = 0;
    const auto DataSize = static_cast<std::uint64_t>(Files.Data.size());
    auto Emit = [&](TFaultKind Kind, std::optional<std::uint64_t> Record, TFault Fault = {}) {
        ++Faults;
        Fault.Kind = Kind;
        Fault.Record = Record;
        Fault.FileSize = Kind == TFaultKind::IncompleteRecord ? Files.Index.size() : DataSize;
        Report(Fault);
    };

    const std::size_t Count = IndexRecordCount(Files.Index.size());
    // Where the record before the current one starts and ends, so where the
    // current one must start; unknown after a record with a negative Offset or
    // Length, whose end means nothing.
    struct TSpan {
        std::int64_t Start = 0;
        std::int64_t End = 0;
    };
    std::optional<TSpan> Previous = TSpan{};
    std::uint64_t LengthSum = 0;
    for (std::size_t I = 0; I < Count; ++I) {
        const TIndexRecord Record = IndexRecordAt(Files.Index, I);
        const std::int64_t Offset = Record.Offset;
        const std::int64_t Length = Record.Length;
        auto RecordFault = [&](TFaultKind Kind) {
            TFault Fault{};
            Fault.Entry = Record;
            if (Previous) {
                Fault.PreviousStart = Previous->Start;
                Fault.PreviousEnd = Previous->End;
            }
            Emit(Kind, I, Fault);
        };

        if (Record.Extra != IndexExtra)
            RecordFault(TFaultKind::WrongExtra);
        if (Length < 1)
            RecordFault(TFaultKind::LengthTooSmall);

        const std::int64_t End = Offset + std::max<std::int64_t>(Length, 0);
        if (Offset < 0) {
            RecordFault(TFaultKind::NegativeOffset);
        } else if (Previous && Offset > Previous->End) {
            RecordFault(TFaultKind::Gap);
        } else if (Previous && Offset < Previous->End) { // never for record 0, which follows 0 to 0
            RecordFault(Offset >= Previous->Start || End > Previous->Start ? TFaultKind::Overlap
                                                                           : TFaultKind::OutOfOrder);
        }
        if (Offset >= 0 && End > static_cast<std::int64_t>(DataSize))
            RecordFault(TFaultKind::PastDataEnd);

        Previous = Offset >= 0 && Length >= 0 ? std::optional<TSpan>(TSpan{Offset, End}) : std::nullopt;
        if (Length > 0) {
            const auto Add = static_cast<std::uint64_t>(Length);
            LengthSum = LengthSum > std::numeric_limits<std::uint64_t>::max() - Add
                            ? std::numeric_limits<std::uint64_t>::max()
                            : LengthSum + Add;
        }
    }

    if (Files.Index.size() % IndexRecordSize != 0)
        Emit(TFaultKind::IncompleteRecord, Count);
    if (DataSize != LengthSum) {
        TFault Fault{};
        Fault.LengthSum = LengthSum;
        Emit(TFaultKind::DataSize, std::nullopt, Fault);
    }
    if (DataSize > static_cast<std::uint64_t>(MaxSkillDataSize))
        Emit(TFaultKind::DataTooLarge, std::nullopt);
    return Faults;
}

TDumpGaps WriteListing(const TSkillFiles& Files, std::ostream& Out)
{
    const std::size_t Count = IndexRecordCount(Files.Index.size());

    // Column widths from the widest value, so that the columns line up.
    std::size_t IndexWidth = 5;
    std::size_t OffsetWidth = 6;
    std::size_t LengthWidth = 6;
    if (Count > 0)
        IndexWidth = std::max(IndexWidth, Dec(static_cast<std::uint64_t>(Count - 1)).size());
    for (std::size_t I = 0; I < Count; ++I) {
        const TIndexRecord Record = IndexRecordAt(Files.Index, I);
        OffsetWidth = std::max(OffsetWidth, Dec(std::int64_t{Record.Offset}).size());
        LengthWidth = std::max(LengthWidth, Dec(std::int64_t{Record.Length}).size());
    }
    constexpr std::size_t UseableWidth = 7; // "Useable"; the values reach "-128"
    constexpr std::size_t ByteWidth = 4;    // "Byte"; the values reach "255"

    // A row up to its last column, the name, which the caller writes: a name
    // goes out as it is escaped, never whole.
    auto WriteColumns = [&](std::string_view Index, std::string_view Offset, std::string_view Length,
                            std::string_view Useable, std::string_view Byte) {
        WritePadded(Out, Index, IndexWidth);
        Out << "  ";
        WritePadded(Out, Offset, OffsetWidth);
        Out << "  ";
        WritePadded(Out, Length, LengthWidth);
        Out << "  ";
        WritePadded(Out, Useable, UseableWidth);
        Out << "  ";
        WritePadded(Out, Byte, ByteWidth);
        Out << "  ";
    };

    WriteColumns("Index", "Offset", "Length", "Useable", "Byte");
    Out << "Name\n";
    TDumpGaps Gaps;
    std::uint64_t NameBytes = 0;
    for (std::size_t I = 0; I < Count && Out; ++I) {
        const TIndexRecord Record = IndexRecordAt(Files.Index, I);
        const std::string Index = Dec(static_cast<std::uint64_t>(I));
        const std::string Offset = Dec(std::int64_t{Record.Offset});
        const std::string Length = Dec(std::int64_t{Record.Length});
        TDataRecord Data;
        if (TryDecodeDataRecord(Files.Data, Record, Data)) {
            NameBytes += Data.Name.size();
            WriteColumns(Index, Offset, Length, Dec(std::int64_t{static_cast<std::int8_t>(Data.Useable)}),
                         Dec(std::uint64_t{Data.Useable}));
            Out << '"';
            WriteEscapedBytes(Out, Data.Name);
            Out << "\"\n";
        } else {
            ++Gaps.UnreadableRecords;
            WriteColumns(Index, Offset, Length, "-", "-");
            Out << "(unreadable: " << UnreadableReason(Record) << ")\n";
        }
    }
    Gaps.IncompleteBytes = Files.Index.size() % IndexRecordSize;

    std::string Summary = Plural(Count, "skill", "skills");
    if (Gaps.UnreadableRecords > 0)
        Summary += " (" + Dec(Gaps.UnreadableRecords) + " unreadable)";
    Summary += ", " + Plural(NameBytes, "name byte", "name bytes") + "; " + IndexFile + " " +
               Plural(Files.Index.size(), "byte", "bytes");
    if (Gaps.IncompleteBytes > 0)
        Summary += " (" + Dec(static_cast<std::uint64_t>(Gaps.IncompleteBytes)) +
                   " after the last whole record)";
    Summary += ", " + DataFile + " " + Plural(Files.Data.size(), "byte", "bytes");
    Out << Summary << '\n';
    return Gaps;
}

TDumpGaps WriteSkillsXml(const TSkillFiles& Files, std::ostream& Out)
{
    const std::size_t Count = IndexRecordCount(Files.Index.size());
    TDumpGaps Gaps;
    // One encoding for the whole file, chosen before its first byte.
    const TXmlEncoding Encoding = XmlEncodingOf(Files);
    Out << "<?xml version=\"1.0\" encoding=\"" << (Encoding == TXmlEncoding::Utf8 ? "utf-8" : "ISO-8859-1")
        << "\"?>\n<skills>\n";
    for (std::size_t I = 0; I < Count && Out; ++I) {
        const TIndexRecord Record = IndexRecordAt(Files.Index, I);
        TDataRecord Data;
        if (TryDecodeDataRecord(Files.Data, Record, Data)) {
            // The useable byte as its unsigned value: mkskills stores its low 8 bits.
            Out << "  <skill name=\"";
            WriteXmlAttributeText(Out, Data.Name, Encoding);
            Out << "\" useable=\"" << unsigned{Data.Useable} << "\"/>\n";
        } else {
            ++Gaps.UnreadableRecords;
            Out << "  <!-- record " << I << " cannot be read (" << UnreadableReason(Record)
                << "): an empty skill keeps the later skills' indices -->\n"
                << "  <skill name=\"\" useable=\"0\"/>\n";
        }
    }
    Gaps.IncompleteBytes = Files.Index.size() % IndexRecordSize;
    if (Gaps.IncompleteBytes > 0)
        Out << "  <!-- " << IndexFileName << " ends with " << Gaps.IncompleteBytes
            << " bytes of an incomplete record, left out -->\n";
    Out << "</skills>\n";
    return Gaps;
}

std::uint64_t ExportedDataSize(const TSkillFiles& Files)
{
    std::uint64_t Size = 0;
    for (std::size_t I = 0; I < IndexRecordCount(Files.Index.size()); ++I) {
        TDataRecord Data;
        const std::uint64_t Add =
            TryDecodeDataRecord(Files.Data, IndexRecordAt(Files.Index, I), Data) ? Data.Name.size() + 1 : 1;
        // Overlapping records can add up to more than any file holds.
        Size = Size > std::numeric_limits<std::uint64_t>::max() - Add ? std::numeric_limits<std::uint64_t>::max()
                                                                       : Size + Add;
    }
    return Size;
}

} // namespace mkskills
