#include "skilldump/SkillDump.h"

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
constexpr std::size_t MaxEscapeSize = 6; // "&#255;"

std::size_t EscapeListingByte(unsigned char Byte, char* Text)
{
    static const char Digits[] = "0123456789ABCDEF";
    if (Byte == '\\' || Byte == '"') {
        Text[0] = '\\';
        Text[1] = static_cast<char>(Byte);
        return 2;
    }
    if (Byte >= 32 && Byte <= 126) {
        Text[0] = static_cast<char>(Byte);
        return 1;
    }
    Text[0] = '\\';
    Text[1] = 'x';
    Text[2] = Digits[Byte >> 4];
    Text[3] = Digits[Byte & 0xF];
    return 4;
}

std::size_t EscapeXmlByte(unsigned char Byte, char* Text)
{
    if (Byte >= 32 && Byte <= 126 && Byte != '&' && Byte != '<' && Byte != '"') {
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

std::string XmlAttributeText(std::string_view Bytes)
{
    std::string Text;
    Text.reserve(Bytes.size());
    EscapeInChunks(Bytes, EscapeXmlByte, AppendTo(Text));
    return Text;
}

void WriteEscapedBytes(std::ostream& Out, std::string_view Bytes)
{
    EscapeInChunks(Bytes, EscapeListingByte, WriteTo(Out));
}

void WriteXmlAttributeText(std::ostream& Out, std::string_view Bytes)
{
    EscapeInChunks(Bytes, EscapeXmlByte, WriteTo(Out));
}

std::uint64_t CheckSkillFiles(const TSkillFiles& Files, const std::function<void(const TFault&)>& Report)
{
    std::uint64_t Faults = 0;
    auto Emit = [&](TFaultKind Kind, std::optional<std::uint64_t> Record, const std::string& Text) {
        ++Faults;
        Report(TFault{Kind, Record, Record ? "record " + Dec(*Record) + ": " + Text : Text});
    };

    const std::size_t Count = IndexRecordCount(Files.Index.size());
    const auto DataSize = static_cast<std::int64_t>(Files.Data.size());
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
        const std::uint64_t Index = I;

        if (Record.Extra != IndexExtra)
            Emit(TFaultKind::WrongExtra, Index,
                 "Extra is \"" + ExtraText(Record.Extra) + "\", not \"" + ExtraText(IndexExtra) + "\"");
        if (Length < 1)
            Emit(TFaultKind::LengthTooSmall, Index, "Length " + Dec(Length) + " is below 1");

        const std::int64_t End = Offset + std::max<std::int64_t>(Length, 0);
        if (Offset < 0) {
            Emit(TFaultKind::NegativeOffset, Index, "Offset " + Dec(Offset) + " is negative");
        } else if (Previous && Offset > Previous->End) {
            Emit(TFaultKind::Gap, Index,
                 "gap of " + Plural(static_cast<std::uint64_t>(Offset - Previous->End), "byte", "bytes") +
                     " before it: Offset " + Dec(Offset) + ", " +
                     (I == 0 ? std::string("the first record must start at 0")
                             : "record " + Dec(Index - 1) + " ends at " + Dec(Previous->End)));
        } else if (Previous && Offset < Previous->End) { // never for record 0, which follows 0 to 0
            const std::string Text = "record " + Dec(Index - 1) + ", which starts at " +
                                     Dec(Previous->Start) + " and ends at " + Dec(Previous->End) +
                                     ": Offset " + Dec(Offset) + ", Length " + Dec(Length);
            if (Offset >= Previous->Start || End > Previous->Start)
                Emit(TFaultKind::Overlap, Index, "overlaps " + Text);
            else
                Emit(TFaultKind::OutOfOrder, Index, "lies before " + Text);
        }
        if (Offset >= 0 && End > DataSize)
            Emit(TFaultKind::PastDataEnd, Index,
                 "reaches past the end of " + DataFile + ": Offset " + Dec(Offset) + " and Length " +
                     Dec(Length) + " end at " + Dec(End) + ", the file has " +
                     Plural(static_cast<std::uint64_t>(DataSize), "byte", "bytes"));

        Previous = Offset >= 0 && Length >= 0 ? std::optional<TSpan>(TSpan{Offset, End}) : std::nullopt;
        if (Length > 0) {
            const auto Add = static_cast<std::uint64_t>(Length);
            LengthSum = LengthSum > std::numeric_limits<std::uint64_t>::max() - Add
                            ? std::numeric_limits<std::uint64_t>::max()
                            : LengthSum + Add;
        }
    }

    if (const std::size_t Tail = Files.Index.size() % IndexRecordSize; Tail != 0)
        Emit(TFaultKind::IncompleteRecord, Count,
             "incomplete: " + IndexFile + " ends " + Plural(Tail, "byte", "bytes") +
                 " into it (its size, " + Dec(static_cast<std::uint64_t>(Files.Index.size())) +
                 ", is not a multiple of " + Dec(std::uint64_t{IndexRecordSize}) + ")");
    const auto Size = static_cast<std::uint64_t>(Files.Data.size());
    if (Size != LengthSum)
        Emit(TFaultKind::DataSize, std::nullopt,
             DataFile + ": " + Plural(Size, "byte", "bytes") + ", but the Lengths add up to " +
                 Dec(LengthSum) + " (" +
                 (Size > LengthSum ? Dec(Size - LengthSum) + " more)" : Dec(LengthSum - Size) + " fewer)"));
    if (DataSize > MaxSkillDataSize)
        Emit(TFaultKind::DataTooLarge, std::nullopt,
             DataFile + ": " + Dec(DataSize) + " bytes, more than an Offset can reach (" +
                 Dec(MaxSkillDataSize) + ")");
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
    Out << "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<skills>\n";
    for (std::size_t I = 0; I < Count && Out; ++I) {
        const TIndexRecord Record = IndexRecordAt(Files.Index, I);
        TDataRecord Data;
        if (TryDecodeDataRecord(Files.Data, Record, Data)) {
            // The useable byte as its unsigned value: mkskills stores its low 8 bits.
            Out << "  <skill name=\"";
            WriteXmlAttributeText(Out, Data.Name);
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
