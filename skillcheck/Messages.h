// What skillcheck says, as data: a message is the id of one of its templates
// and the arguments that fill it. Every English text of the diagnostics and
// their notes is a template of one table (Messages.cpp); each report makes its
// own text from the data, and the SARIF log gives the templates as they are.
//
// A template holds {N} for argument N (from 0) and {{ and }} for the braces
// themselves, as SARIF message strings do; an argument is taken as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mkskills {

enum class TKind : std::uint8_t; // SkillCheck.h

// Every template, in the order of the table: each diagnostic's messages by
// kind, the notes, then the phrases that other templates take as arguments.
enum class TMessageId : std::uint8_t {
    // Diagnostics
    ReaderRefusal,
    UseableUnread,
    DataTooLarge,
    CannotRead,
    OutOfMemory,
    CannotWrite,
    UseableStored,
    UseableStoredShown,
    UnknownAttributeNear,
    UnknownElementNear,
    UnknownAttribute,
    UnknownElement,
    FieldAttributeUnread,
    FieldElementUnread,
    DuplicateField,
    DuplicateName,
    UnnamedSkill,
    WrappedSkills,
    SkillTextUnread,
    RootTextUnread,
    SecondRoot,
    AfterRoot,
    WideCharReference,
    NameWhitespaceStart,
    NameWhitespaceEnd,
    NameControlChar,
    UnclosedComment,
    InstructionAsField,
    NotUtf8ByDefault,
    NotUtf8Declared,
    ByteReference,
    DirectiveForm,
    DirectiveNoElement,
    DirectiveNoWarning,
    DirectiveNamesError,
    // Notes
    StopsHere,
    ByteOrderMark,
    Utf16Marked,
    Utf16Unmarked,
    ElementOpened,
    LessThanEndsContent,
    EndTagMissing,
    ValueUnquoted,
    ClosingQuoteMissing,
    InStartTag,
    LessThanInValue,
    ValueNotClosed,
    ReferenceNotEnded,
    CDATANotClosed,
    InstructionNotClosed,
    ElementNotClosed,
    ReferenceForms,
    CDATAEndInText,
    DocTypeRefused,
    CommentBegan,
    InstructionBegan,
    NoElement,
    BeforeRoot,
    NestingDepth,
    EmptyFile,
    CommentRunsToEnd,
    UseableWholeNumber,
    UseableNotIntegerText,
    DataBefore,
    SystemSays,
    SystemSaysNotWritten,
    MemoryRanOut,
    FirstField,
    FirstName,
    SaveAsUtf8,
    // Phrases
    Skill,
    NamedSkill,
    NoTabBefore,
    NoSpaceAfter,
    MorePlace,
    MorePlaces,
};

enum class TMessageRole : std::uint8_t {
    Diagnostic, // a diagnostic's own message
    Note,       // what a note says
    Phrase,     // a piece of another template's text, given to it as an argument
};

// One template: its stable name (the SARIF message id), what it is for, the
// kind of diagnostic that says it (for a phrase, any kind) and its text.
struct TMessageTemplate {
    TMessageId Id;
    std::string_view Name;
    TMessageRole Role;
    TKind Kind;
    std::string_view Text;
};

// Every template, indexed by TMessageId.
std::span<const TMessageTemplate> MessageTemplates();
const TMessageTemplate& TemplateOf(TMessageId Id);

// A message as data: which template, and what fills its placeholders.
struct TMessage {
    TMessageId Id = TMessageId::ReaderRefusal;
    std::vector<std::string> Arguments;
};

// Template with each {N} replaced by Arguments[N] (by nothing where there is
// no such argument) and each {{ or }} by its brace.
std::string FormatTemplate(std::string_view Template, const std::vector<std::string>& Arguments);
// The English text of a message.
std::string FormatMessage(const TMessage& Message);
// How many arguments a template takes: one more than its highest N.
std::size_t PlaceholderCount(std::string_view Template);

} // namespace mkskills
