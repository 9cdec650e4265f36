// Every host call fails once: for each kind of call (allocation, open, create,
// read, write, truncate, close, console write, lock) and each n, one run of the driver
// in which the n-th call of that kind fails. Each run must end as documented:
// exit status 1 with the report as the last thing on standard output, after
// complete lines only, nothing on standard error, and the skill files either
// untouched or holding complete, matching records of the first skills, with no
// line shown for a skill whose records are not there. Or, where the failed
// call loses nothing (closing the input), exactly the run without the failure.
// The same counted allocator shows that a document the reader refuses frees
// all it had built.
#include "app/Driver.h"
#include "skillcheck/SkillcheckCommand.h"
#include "Host/Host.h"
#include "Host/LoadFile.h"
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"
#include "tests/HostFaults.h"
#include "tests/support/Banner.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/Skills.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>
#ifndef _WIN32
#include <unistd.h>
#endif

// Every allocation of this test program counts as a host call, so that the
// plan can fail any of them. (g++ takes the malloc and free paired here for a
// mismatch of new and free.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {

// Blocks the operators below have given out and not yet taken back.
std::atomic<std::int64_t> LiveBlocks{0};

void* Counted(void* Memory)
{
    if (Memory == nullptr)
        throw std::bad_alloc();
    LiveBlocks.fetch_add(1, std::memory_order_relaxed);
    return Memory;
}

void Release(void* Memory) noexcept
{
    if (Memory != nullptr)
        LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(Memory);
}

} // namespace

void* operator new(std::size_t Size)
{
    if (mkskills::HostCallFails(mkskills::THostCall::Allocate))
        throw std::bad_alloc();
    return Counted(std::malloc(Size == 0 ? 1 : Size));
}

#ifndef _WIN32
// (Windows' C library has no aligned_alloc whose memory free takes back: there
// the library's own aligned forms stay, uncounted.)
void* operator new(std::size_t Size, std::align_val_t Alignment)
{
    if (mkskills::HostCallFails(mkskills::THostCall::Allocate))
        throw std::bad_alloc();
    const auto Align = static_cast<std::size_t>(Alignment);
    return Counted(std::aligned_alloc(Align, (Size + Align - 1) / Align * Align));
}
#endif

void* operator new[](std::size_t Size) { return operator new(Size); }
// The forms that give nullptr instead of throwing (a sort asks for its scratch
// memory so), counted the same and freed by the delete below.
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(Size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t Size, const std::nothrow_t& NoThrow) noexcept { return operator new(Size, NoThrow); }
void operator delete(void* Memory, const std::nothrow_t&) noexcept { Release(Memory); }
void operator delete[](void* Memory, const std::nothrow_t&) noexcept { Release(Memory); }
void operator delete(void* Memory) noexcept { Release(Memory); }
void operator delete(void* Memory, std::size_t) noexcept { Release(Memory); }
void operator delete[](void* Memory) noexcept { Release(Memory); }
void operator delete[](void* Memory, std::size_t) noexcept { Release(Memory); }
#ifndef _WIN32
void operator delete(void* Memory, std::align_val_t) noexcept { Release(Memory); }
void operator delete(void* Memory, std::size_t, std::align_val_t) noexcept { Release(Memory); }
#endif

namespace mkskills {

namespace {

const char* const KindNames[] = {"allocation", "open",  "create",        "read", "write",
                                 "truncate",   "close", "console write", "lock"};
static_assert(std::size(KindNames) == HostCallKinds);

// What the earlier run left: a failed run must leave these or complete records.
const std::string EarlierIndex = "earlier index";
const std::string EarlierData = "earlier data file";

#ifndef _WIN32
std::string ReadFd(int Fd)
{
    std::string Bytes;
    char Buffer[65536];
    ::lseek(Fd, 0, SEEK_SET);
    for (ssize_t Count; (Count = ::read(Fd, Buffer, sizeof Buffer)) > 0;)
        Bytes.append(Buffer, static_cast<std::size_t>(Count));
    return Bytes;
}
#endif

struct TSweepRun {
    int ExitStatus = -1;
    std::string Console;
    std::string Errors; // standard error
    std::string Index;
    std::string Data;
    THostFaults Faults;
};

// One run of the driver over Document with Faults in place.
TSweepRun RunWith(const std::string& Document, const THostFaults& Faults)
{
    TScratchDir Dir;
    Dir.Write("skills.xml", Document);
    Dir.Write("skills.idx", EarlierIndex);
    Dir.Write("skills.mul", EarlierData);
    TConsoleFile Console;
    const TWorkingDir InDir(Dir);
#ifndef _WIN32 // standard error is watched where its descriptor can be swapped
    std::FILE* Errors = std::tmpfile();
    const int SavedErrors = ::dup(2);
    ::dup2(::fileno(Errors), 2);
#endif

    TSweepRun Run;
    Run.Faults = Faults;
    TRunOptions Options;
    Options.Output = Console.Handle();
    Options.Argv0 = "mkskills";
    SetHostFaults(&Run.Faults);
    Run.ExitStatus = RunMkskills(Options);
    SetHostFaults(nullptr);

#ifndef _WIN32
    ::dup2(SavedErrors, 2);
    ::close(SavedErrors);
    Run.Errors = ReadFd(::fileno(Errors));
    std::fclose(Errors);
#endif
    Run.Console = Console.Finish();
    Run.Index = Dir.Read("skills.idx");
    Run.Data = Dir.Read("skills.mul");
    return Run;
}

// The lines of a console text, each with its CR LF; Rest gets what follows the last.
std::vector<std::string> ConsoleLines(const std::string& Text, std::string& Rest)
{
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    for (std::size_t End; (End = Text.find("\r\n", Start)) != std::string::npos; Start = End + 2)
        Lines.push_back(Text.substr(Start, End + 2 - Start));
    Rest = Text.substr(Start);
    return Lines;
}

// What is wrong with Run against the run without failures, or empty.
std::string CheckRun(const TSweepRun& Run, const TSweepRun& Clean, bool Recovering)
{
    if (!Run.Errors.empty())
        return "standard error: " + Run.Errors;
    if (Run.ExitStatus == 0) {
        if (Run.Console != Clean.Console || Run.Index != Clean.Index || Run.Data != Clean.Data)
            return "a complete run that differs from the run without failures";
        return {};
    }
    if (Run.ExitStatus != 1)
        return "exit status " + std::to_string(Run.ExitStatus);

    // The report is the last thing, after complete lines of the clean run.
    const std::size_t Report = Run.Console.rfind("Exception E");
    if (Report == std::string::npos || !Run.Console.ends_with(".\r\n"))
        return "no report at the end: " + Run.Console;
    std::string Rest;
    const std::vector<std::string> Lines = ConsoleLines(Run.Console.substr(0, Report), Rest);
    std::string CleanRest;
    const std::vector<std::string> CleanLines = ConsoleLines(Clean.Console, CleanRest);
    if (!Rest.empty())
        return "half a line before the report: " + Rest;
    if (Lines.size() > CleanLines.size())
        return "more lines than the run without failures";
    for (std::size_t I = 0; I < Lines.size(); ++I)
        if (Lines[I] != CleanLines[I])
            return "line " + std::to_string(I) + " differs";
    if (Recovering)
        return {}; // the cut-back itself failed: the files may hold anything

    // The files: untouched, a fresh empty data file beside the earlier index,
    // or the complete records of the first skills.
    const bool Untouched = Run.Index == EarlierIndex && Run.Data == EarlierData;
    const bool DataCreatedOnly = Run.Index == EarlierIndex && Run.Data.empty();
    if (Untouched || DataCreatedOnly)
        return Lines.size() > BannerLineCount ? "skill lines without skill files" : "";
    const TRecordsRead Read = ReadRecords(Run.Index, Run.Data);
    if (!Read.Fault.empty())
        return "the files do not hold complete records: " + Read.Fault;
    if (Run.Index != Clean.Index.substr(0, Run.Index.size()))
        return "the index is not a prefix of the complete run's";
    if (Run.Data != Clean.Data.substr(0, Run.Data.size()))
        return "the data file does not hold exactly the indexed records";
    if (Lines.size() > BannerLineCount + Read.Records.size())
        return "a line shown for a skill whose records are not in the files";
    return {};
}

// Runs Document once per n over every call of every kind (or over Samples
// evenly spread calls of a kind that makes more), checking each run.
void Sweep(const std::string& Document, std::uint64_t Samples)
{
    const TSweepRun Clean = RunWith(Document, {});
    ASSERT_EQ(Clean.ExitStatus, 0) << Clean.Console;
    for (int Kind = 0; Kind < HostCallKinds; ++Kind) {
        const std::uint64_t Calls = Clean.Faults.Calls[static_cast<std::size_t>(Kind)];
#ifdef _WIN32
        // A file is held by its share mode and cut when it is created: no lock
        // call, and a truncation only to cut back after a failed write (below).
        const bool Made = Calls > 0 || Kind == static_cast<int>(THostCall::Lock) ||
                          Kind == static_cast<int>(THostCall::Truncate);
#else
        const bool Made = Calls > 0;
#endif
        // A run that makes no call of a kind would pass the sweep untested:
        // the failable host must be the one linked.
        ASSERT_TRUE(Made) << "no " << KindNames[Kind] << " call was made";
        const std::uint64_t Step = Calls > Samples ? Calls / Samples : 1;
        for (std::uint64_t N = 1; N <= Calls; N += Step) {
            THostFaults Faults;
            Faults.FailAt[static_cast<std::size_t>(Kind)] = N;
            const TSweepRun Run = RunWith(Document, Faults);
            const std::string Fault = CheckRun(Run, Clean, false);
            ASSERT_EQ(Fault, "") << KindNames[Kind] << " call " << N << " of " << Calls;
            if (Kind == static_cast<int>(THostCall::Write)) {
                // The cut-back after the failed write fails too (after the
                // truncations that creating the files makes, where it makes them).
                const std::uint64_t Before = Clean.Faults.Calls[static_cast<std::size_t>(THostCall::Truncate)];
                for (std::uint64_t Truncate : {Before + 1, Before + 2}) {
                    Faults.FailAt[static_cast<std::size_t>(THostCall::Truncate)] = Truncate;
                    const std::string Second = CheckRun(RunWith(Document, Faults), Clean, true);
                    ASSERT_EQ(Second, "") << "write call " << N << ", then truncate " << Truncate;
                }
            }
        }
    }
}

std::string SkillsDocument(int Count, std::size_t NameLength)
{
    std::string Document = "<?xml version=\"1.0\"?>\n<skills>\n";
    for (int I = 0; I < Count; ++I)
        Document += "  <skill name=\"" + std::to_string(I) + std::string(NameLength, 'n') + "&amp;\" useable=\"" +
                    std::to_string(I % 300) + "\"/>\n";
    return Document + "</skills>\n";
}

// skillcheck's output, held in memory taken before the run: a write there asks
// for none, as a write to standard output does.
class TFixedOutput : public std::streambuf {
public:
    TFixedOutput() : Bytes(4 << 20, '\0') { setp(Bytes.data(), Bytes.data() + Bytes.size()); }
    std::string Text() const { return std::string(pbase(), pptr()); }

private:
    std::string Bytes;
};

struct TSkillcheckRun {
    int Status = -1;
    std::string Out, Err;
    std::uint64_t Allocations = 0;
};

TSkillcheckRun RunSkillcheckWith(const std::vector<std::string>& Args, std::uint64_t FailAt)
{
    TFixedOutput OutBuffer, ErrBuffer;
    std::ostream Out(&OutBuffer), Err(&ErrBuffer);
    THostFaults Faults;
    Faults.FailAt[static_cast<std::size_t>(THostCall::Allocate)] = FailAt;
    SetHostFaults(&Faults);
    const int Status = RunSkillcheck(Args, {}, Out, Err);
    SetHostFaults(nullptr);
    return {Status, OutBuffer.Text(), ErrBuffer.Text(), Faults.Calls[static_cast<std::size_t>(THostCall::Allocate)]};
}

std::size_t Occurrences(const std::string& Text, const std::string& Piece)
{
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Piece); At != std::string::npos; At = Text.find(Piece, At + 1))
        ++Count;
    return Count;
}

// What is wrong with a run of skillcheck in which one allocation failed, or
// empty. Where the failure loses nothing (a sort that does without its
// scratch memory), the run is exactly the run without it.
std::string CheckOutOfMemory(const TSkillcheckRun& Run, const TSkillcheckRun& Clean, bool Sarif,
                             const std::vector<std::string>& Files)
{
    if (Run.Status == Clean.Status && Run.Out == Clean.Out && Run.Err == Clean.Err)
        return {};
    if (Run.Status != CheckFailed)
        return "exit status " + std::to_string(Run.Status);
    if (Run.Out.empty()) // before the report began: there is none to tell it in
        return Run.Err == "skillcheck: out of memory\n" ? "" : "standard error: " + Run.Err;
    if (!Run.Err.empty())
        return "standard error: " + Run.Err;
    if (!Sarif) {
        if (Occurrences(Run.Out, ": error: Out of memory.\n") != 1 ||
            Occurrences(Run.Out, ": skillcheck could not finish: it ran out of memory\n") != 1)
            return "not one out-of-memory report: " + Run.Out;
        for (const std::string& File : Files)
            if (Occurrences(Run.Out, "\n" + File + ": ") == 0)
                return "no summary of " + File + ": " + Run.Out;
        return Run.Out.ends_with("\n") ? "" : "the report ends within a line";
    }
    nlohmann::json Log;
    try {
        Log = nlohmann::json::parse(Run.Out);
    } catch (const nlohmann::json::exception& Error) {
        return std::string("the log does not parse: ") + Error.what();
    }
    const nlohmann::json& Results = Log.at("runs").at(0).at("results");
    const auto OutOfMemory = std::count_if(Results.begin(), Results.end(), [](const nlohmann::json& Result) {
        return Result.at("ruleId") == "out-of-memory" && Result.at("level") == "error";
    });
    const nlohmann::json& Invocation = Log.at("runs").at(0).at("invocations").at(0);
    if (OutOfMemory != 1 || Invocation.at("exitCode") != CheckFailed || Invocation.at("executionSuccessful") != false)
        return "not one out-of-memory result: " + Run.Out;
    return {};
}

} // namespace

// About 180 KiB of console output and 150 KiB of records: several flushes.
TEST(FaultSweep, EveryCallOfASmallDocument)
{
#if defined(MKSKILLS_SANITIZED) || defined(MKSKILLS_EMULATED)
    Sweep(SkillsDocument(3000, 40), 300); // every call but allocations, of which an even sample
#else
    Sweep(SkillsDocument(3000, 40), UINT64_MAX);
#endif
}

TEST(FaultSweep, EvenSampleOfALargeDocument)
{
#if defined(MKSKILLS_SANITIZED) || defined(MKSKILLS_EMULATED)
    Sweep(SkillsDocument(20000, 20), 10);
#else
    Sweep(SkillsDocument(200000, 20), 25);
#endif
}

// Found by failing calls from outside: the module name was worked out before
// the error handling was in place, and a line could be left half built.
TEST(FaultSweep, AllocationFailuresAtStartUp)
{
    const std::string Document = SkillsDocument(2, 1);
    const TSweepRun Clean = RunWith(Document, {});
    // The first dozen, or as many as a run makes on a system that needs fewer.
    const std::uint64_t Allocations =
        std::min<std::uint64_t>(12, Clean.Faults.Calls[static_cast<std::size_t>(THostCall::Allocate)]);
    for (std::uint64_t N = 1; N <= Allocations; ++N) {
        THostFaults Faults;
        Faults.FailAt[static_cast<std::size_t>(THostCall::Allocate)] = N;
        const TSweepRun Run = RunWith(Document, Faults);
        EXPECT_EQ(CheckRun(Run, Clean, false), "") << N;
        EXPECT_EQ(Run.ExitStatus, 1) << N;
        EXPECT_NE(Run.Console.find("Exception EOutOfMemory in module "), std::string::npos) << N;
        EXPECT_TRUE(Run.Console.ends_with("\nOut of memory.\r\n")) << N;
    }
}

// skillcheck runs out of memory at each of its allocations in turn, while it
// checks a file, writes a diagnostic, a summary or the SARIF log: every run
// ends with the out-of-memory report and exit status 1, the rest of the report
// whole (the log valid JSON), never with a signal.
TEST(FaultSweep, SkillcheckOutOfMemoryAnywhere)
{
    TScratchDir Dir;
    Dir.Write("warned.xml", "<skills>\n <skill name=\"a&#300;\" usable=\"1\"/>\n <skill name=\"a&#300;\"/>\n</skills>\n");
    Dir.Write("refused.xml", "<skills>\n <skill name=\"Fish & Chips\"/>\n</skills>\n");
    Dir.Write("good.xml", SkillsDocument(20, 5));
    const TWorkingDir InDir(Dir);
    const std::vector<std::string> Files = {"warned.xml", "refused.xml", "good.xml"};
    for (const bool Sarif : {false, true}) {
        SCOPED_TRACE(Sarif ? "sarif" : "text");
        std::vector<std::string> Args = Files;
        if (Sarif)
            Args.insert(Args.begin(), "--format=sarif");
        const TSkillcheckRun Clean = RunSkillcheckWith(Args, 0);
        ASSERT_EQ(Clean.Status, CheckFailed);
        ASSERT_GT(Clean.Allocations, 100u);
        for (std::uint64_t N = 1; N <= Clean.Allocations; ++N) {
            const std::string Fault = CheckOutOfMemory(RunSkillcheckWith(Args, N), Clean, Sarif, Files);
            ASSERT_EQ(Fault, "") << "allocation " << N << " of " << Clean.Allocations;
        }
    }
}

// A refused document frees all it had built: the elements still open when the
// error came stay in the document's blocks, and the blocks go with the error.
TEST(XMLDocument, RefusedDocumentFreesAllItBuilt)
{
    std::string Siblings = "<r>"; // several blocks' worth of nodes
    for (int I = 0; I < 3000; ++I)
        Siblings += "<c x='" + std::to_string(I) + "'/>";
    const std::string Texts[] = {
        "<a><b x='1'>text<c/>",
        "<a><b x='1'><c y='2'/>",
        "<a x='1'><b y='2'><c/><d></e></d></b></a>",
        "<a><?p x?><b x='1'><c>&bad;</c></b></a>",
        "<?xml a='1' b='&x;'?>",
        "<a><?t data</a>",
        Siblings + "<d>",
        Siblings + "</e>",
    };
    for (const std::string& Text : Texts) {
        SCOPED_TRACE(Text.substr(0, 60));
        const std::int64_t Before = LiveBlocks;
        bool Refused = false;
        {
            TXMLStringReader Reader(Text);
            try {
                Reader.ParseDocument();
            } catch (const EXMLError&) {
                Refused = true;
            }
        }
        const std::int64_t Left = LiveBlocks - Before; // before the checks, which allocate
        EXPECT_TRUE(Refused);
        EXPECT_EQ(Left, 0);
    }

    // The count sees what a document holds: its store, made with new, which
    // owns the blocks (those come from the host's face, and the sanitizer run
    // checks that the store gives them all back).
    const std::int64_t Before = LiveBlocks;
    TXMLStringReader Reader(Siblings + "</r>");
    std::int64_t Held = 0;
    {
        const TXMLNodePtr Document = Reader.ParseDocument();
        Held = LiveBlocks - Before;
    }
    EXPECT_GT(Held, LiveBlocks - Before);
}

} // namespace mkskills
