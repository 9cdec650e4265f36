/*
 * Creates the data file and the index file. Add queues each skill's data and index records in
 * memory after a size check, and Commit writes them out, data first. A failing write truncates
 * both files to their completely written records and sets Failed, so any later Commit does
 * nothing. With no files, the writer only counts.
 */
#include "app/SkillFileWriter.h"

#include "app/HostErrors.h"
#include "app/SkillList.h"

#include "Host/Host.h"

namespace mkskills {

namespace {

THostFile CreateFile(const char* FileName)
{
    THostFile File = NoHostFile;
    if (HostCreate(FileName, File) != 0)
        throw EFileCreateError(std::string("Cannot create file ") + FileName);
    return File;
}

} // namespace

TSkillFileWriter::TSkillFileWriter(std::int64_t MaxDataSize) : MaxDataSize(MaxDataSize)
{
    DataFd = CreateFile(DataFileName);
    // A constructor that throws gets no destructor call, so the data file already created is
    // closed here.
    try {
        IndexFd = CreateFile(IndexFileName);
    } catch (...) {
        (void)HostClose(DataFd);
        throw;
    }
}

TSkillFileWriter::~TSkillFileWriter()
{
    if (DataFd != NoHostFile)
        (void)HostClose(DataFd);
    if (IndexFd != NoHostFile)
        (void)HostClose(IndexFd);
}

void TSkillFileWriter::Add(std::int16_t Useable, std::string_view Name)
{
    // The record starts after everything written or pending, and its length is the name plus one
    // byte. For example, with 100 bytes written, 20 pending and the name "Alchemy", Offset is 120
    // and Length is 8.
    const std::int64_t Offset = DataWritten + static_cast<std::int64_t>(DataPending.size());
    const std::int64_t Length = static_cast<std::int64_t>(Name.size()) + 1;
    CheckSkillDataSize(Offset, Length, MaxDataSize);
    // Both records or neither: a failure between the two (out of memory) must
    // not leave an index record without its data.
    const std::size_t IndexBefore = IndexPending.size();
    const std::size_t DataBefore = DataPending.size();
    try {
        AppendIndexRecord(IndexPending, {static_cast<std::int32_t>(Offset),
                                         static_cast<std::int32_t>(Length), IndexExtra});
        AppendDataRecord(DataPending, Useable, Name);
    } catch (...) {
        IndexPending.resize(IndexBefore);
        DataPending.resize(DataBefore);
        throw;
    }
}

void TSkillFileWriter::Commit()
{
    if (Failed)
        return;
    if (DataFd == NoHostFile) { // counting only
        DataWritten += static_cast<std::int64_t>(DataPending.size());
        IndexWritten += static_cast<std::int64_t>(IndexPending.size());
        DataPending.clear();
        IndexPending.clear();
        return;
    }
    // The data is written first, so an index record never names bytes that the data file lacks.
    if (HostWriteAll(DataFd, DataPending) != 0)
        FailWrite(DataFileName);
    if (HostWriteAll(IndexFd, IndexPending) != 0)
        FailWrite(IndexFileName);
    // The written counts advance only once both writes succeed, so FailWrite's truncation targets
    // stay at complete records.
    DataWritten += static_cast<std::int64_t>(DataPending.size());
    IndexWritten += static_cast<std::int64_t>(IndexPending.size());
    DataPending.clear();
    IndexPending.clear();
}

void TSkillFileWriter::Close()
{
    Commit();
    if (DataFd == NoHostFile)
        return; // counting only: no file to close
    const THostFile Data = DataFd;
    const THostFile Index = IndexFd;
    // The handles are cleared before closing, so the destructor never closes them a second time,
    // even when this throws.
    DataFd = IndexFd = NoHostFile;
    // Both handles are closed before either failure is raised.
    const bool DataClosed = HostClose(Data) == 0;
    const bool IndexClosed = HostClose(Index) == 0;
    if (!DataClosed)
        throw EWriteError(std::string("Cannot write file ") + DataFileName);
    if (!IndexClosed)
        throw EWriteError(std::string("Cannot write file ") + IndexFileName);
}

// Cuts both files back to the records they both hold completely, so that no
// record is left half written, then reports the file that failed.
void TSkillFileWriter::FailWrite(const char* FileName)
{
    // Failed keeps a later Commit, such as the one in Run's catch, from writing again.
    Failed = true;
    DataPending.clear();
    IndexPending.clear();
    (void)HostTruncate(IndexFd, static_cast<std::uint64_t>(IndexWritten));
    (void)HostTruncate(DataFd, static_cast<std::uint64_t>(DataWritten));
    throw EWriteError(std::string("Cannot write file ") + FileName);
}

} // namespace mkskills
