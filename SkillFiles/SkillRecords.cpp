/*
 * Encodes and decodes the skill records: 12-byte index records of two little-endian 32-bit
 * integers and four extra bytes, and data records of one useable byte and a name. Readers take
 * index records with IndexRecordAt, then check each against the data bytes with
 * TryDecodeDataRecord.
 */
#include "SkillFiles/SkillRecords.h"

#include <cstring>

namespace mkskills {

namespace {

void PutLittleEndian32(char* Out, std::int32_t Value)
{
    const auto Bits = static_cast<std::uint32_t>(Value);
    for (int Shift = 0; Shift < 32; Shift += 8)
        *Out++ = static_cast<char>((Bits >> Shift) & 0xFF);
}

std::int32_t ReadLittleEndian32(std::string_view Bytes)
{
    std::uint32_t Bits = 0;
    // Builds from the last byte down, so the bytes 34 12 00 00 give 0x1234.
    for (int I = 3; I >= 0; --I)
        Bits = (Bits << 8) | static_cast<unsigned char>(Bytes[static_cast<std::size_t>(I)]);
    return static_cast<std::int32_t>(Bits);
}

} // namespace

void AppendIndexRecord(std::string& Out, const TIndexRecord& Record)
{
    // Made whole, then appended at once: one per skill.
    char Bytes[IndexRecordSize];
    PutLittleEndian32(Bytes, Record.Offset);
    PutLittleEndian32(Bytes + 4, Record.Length);
    std::memcpy(Bytes + 8, Record.Extra.data(), Record.Extra.size());
    Out.append(Bytes, sizeof Bytes);
}

TIndexRecord DecodeIndexRecord(std::string_view Bytes)
{
    TIndexRecord Record;
    Record.Offset = ReadLittleEndian32(Bytes.substr(0, 4));
    Record.Length = ReadLittleEndian32(Bytes.substr(4, 4));
    for (std::size_t I = 0; I < 4; ++I)
        Record.Extra[I] = Bytes[8 + I];
    return Record;
}

void AppendDataRecord(std::string& Out, std::int16_t Useable, std::string_view Name)
{
    // Only the low 8 bits are kept: a useable value of 300 is written as 44, and -1 as 255.
    Out += static_cast<char>(static_cast<std::uint16_t>(Useable) & 0xFF);
    Out.append(Name);
}

TIndexRecord IndexRecordAt(std::string_view IndexBytes, std::size_t Index)
{
    return DecodeIndexRecord(IndexBytes.substr(Index * IndexRecordSize, IndexRecordSize));
}

bool TryDecodeDataRecord(std::string_view Data, const TIndexRecord& Record, TDataRecord& Result)
{
    if (Record.Offset < 0 || Record.Length < 1)
        return false;
    const auto Offset = static_cast<std::uint64_t>(Record.Offset);
    const auto Length = static_cast<std::uint64_t>(Record.Length);
    if (Offset + Length > Data.size()) // both below 2^31: the sum cannot wrap
        return false;
    // With Offset 10 and Length 6 in 16 bytes of Data, the check passes exactly. The useable byte
    // is byte 10, and the name is bytes 11 to 15, as a view valid only while Data lives.
    Result.Useable = static_cast<std::uint8_t>(Data[Offset]);
    Result.Name = Data.substr(Offset + 1, Length - 1);
    return true;
}

} // namespace mkskills
