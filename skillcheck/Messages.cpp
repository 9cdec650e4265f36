/*
 * Holds one message template for each TMessageId, each with its name, role (diagnostic, note or
 * phrase) and kind, and turns a template and its arguments into text. TemplateOf finds a row by
 * using the id as an index. This works because a static_assert checks at compile time that the
 * rows stand in id order, with one row for each id from 0 to MorePlaces. WalkTemplate splits a
 * template into literal text and {N} placeholders, and FormatTemplate fills those placeholders
 * from an argument list. CountPlaceholders uses the same walk, so that a second static_assert
 * keeps every template below ten arguments.
 */
#include "skillcheck/Messages.h"

#include "skillcheck/SkillCheck.h"

#include <algorithm>
#include <optional>

namespace mkskills {

namespace {

using enum TMessageId;
using R = TMessageRole;
using K = TKind;

// A quoted value is cut to a readable length by the checker, which adds "...".
constexpr TMessageTemplate Table[] = {
    // mkskills' own messages, said as mkskills says them, with a full stop.
    {ReaderRefusal, "readerRefusal", R::Diagnostic, K::Syntax, "{0}."},
    {UseableUnread, "useableUnread", R::Diagnostic, K::UseableNotInteger, "{0}."},
    {DataTooLarge, "dataTooLarge", R::Diagnostic, K::DataTooLarge, "{0}."},
    {CannotRead, "cannotRead", R::Diagnostic, K::CannotRead, "{0}."},
    {OutOfMemory, "outOfMemory", R::Diagnostic, K::OutOfMemory, OutOfMemoryMessage},
    {CannotWrite, "cannotWrite", R::Diagnostic, K::CannotWrite, "Cannot write file {0}."},
    {UseableStored, "useableStored", R::Diagnostic, K::UseableRange,
     "useable value {0} is stored as the byte {1}: a useable value is one byte, 0 to 255"},
    {UseableStoredShown, "useableStoredShown", R::Diagnostic, K::UseableRange,
     "useable value {0} is stored as the byte {1} and shown as {2}: a useable value is one byte, 0 to 255"},
    {UnknownAttributeNear, "unknownAttributeNear", R::Diagnostic, K::UnknownField,
     "unknown attribute \"{0}\" is not read: did you mean \"{1}\"?"},
    {UnknownElementNear, "unknownElementNear", R::Diagnostic, K::UnknownField,
     "unknown element \"{0}\" is not read: did you mean \"{1}\"?"},
    {UnknownAttribute, "unknownAttribute", R::Diagnostic, K::UnknownField,
     "unknown attribute \"{0}\" is not read: a skill has a name and a useable value"},
    {UnknownElement, "unknownElement", R::Diagnostic, K::UnknownField,
     "unknown element \"{0}\" is not read: a skill has a name and a useable value"},
    {FieldAttributeUnread, "fieldAttributeUnread", R::Diagnostic, K::UnknownField,
     "the attribute \"{0}\" of the field \"{1}\" is not read: only its text is"},
    {FieldElementUnread, "fieldElementUnread", R::Diagnostic, K::UnknownField,
     "the element \"{0}\" of the field \"{1}\" is not read: only its text is"},
    {DuplicateField, "duplicateField", R::Diagnostic, K::DuplicateField,
     "the field \"{0}\" is given again: only the first is read"},
    {DuplicateName, "duplicateName", R::Diagnostic, K::DuplicateName, "{0} has the name of {1}"},
    {UnnamedSkill, "unnamedSkill", R::Diagnostic, K::UnnamedSkill,
     "{0} has no name: mkskills writes it with an empty one (an empty <skill/> leaves a gap on purpose without "
     "this warning)"},
    {WrappedSkills, "wrappedSkills", R::Diagnostic, K::WrappedSkills,
     "the element \"{0}\" inside {1} is not read, nor anything in it: skills are the root element's own elements, "
     "so the wrapping element \"{2}\" is read as one skill"},
    {SkillTextUnread, "skillTextUnread", R::Diagnostic, K::UnreadText,
     "the text of {0} is not read: give it as name=\"...\" or <name>...</name>"},
    {RootTextUnread, "rootTextUnread", R::Diagnostic, K::UnreadText,
     "text directly inside the root element is not read: skills are its elements"},
    {SecondRoot, "secondRoot", R::Diagnostic, K::UnreadText,
     "a second root element is not read: mkskills reads the first one only, so put every skill inside it"},
    {AfterRoot, "afterRoot", R::Diagnostic, K::UnreadText,
     "mkskills stops reading after the root element: what follows is not read"},
    {WideCharReference, "wideCharReference", R::Diagnostic, K::WideCharReference,
     "the character reference \"{0}\" is stored as one byte, 0x{1} (its low 8 bits): mkskills reads one byte per "
     "character; write the character's UTF-8 bytes as they are instead"},
    {NameWhitespaceStart, "nameWhitespaceStart", R::Diagnostic, K::NameWhitespace,
     "the name \"{0}\" has white space at its start, which is kept in skills.mul (only element text is trimmed)"},
    {NameWhitespaceEnd, "nameWhitespaceEnd", R::Diagnostic, K::NameWhitespace,
     "the name \"{0}\" has white space at its end, which is kept in skills.mul (only element text is trimmed)"},
    {NameControlChar, "nameControlChar", R::Diagnostic, K::NameControlChar,
     "the name holds the control character 0x{0}, which goes into skills.mul and onto the console line as it is"},
    {UnclosedComment, "unclosedComment", R::Diagnostic, K::UnclosedComment,
     "this comment is not closed with \"-->\": everything after it is part of it"},
    {InstructionAsField, "instructionAsField", R::Diagnostic, K::InstructionAsField,
     "the processing instruction <?{0}?> is read as the field \"{0}\", its text \"{1}\" as the value"},
    {NotUtf8ByDefault, "notUtf8ByDefault", R::Diagnostic, K::NotUtf8,
     "bytes that are not UTF-8 in a file that is UTF-8 (by default: it declares no encoding): mkskills stores "
     "them as they are, and they show as \"?\"{0}"},
    {NotUtf8Declared, "notUtf8Declared", R::Diagnostic, K::NotUtf8,
     "bytes that are not UTF-8 in a file that is UTF-8 (by its declaration): mkskills stores them as they are, "
     "and they show as \"?\"{0}"},
    {ByteReference, "byteReference", R::Diagnostic, K::ByteReference,
     "the character reference \"{0}\" is stored as the one byte 0x{1}, not as the UTF-8 of \"{2}\" as the rest "
     "of this UTF-8 file: write \"{2}\" itself"},
    {DirectiveForm, "directiveForm", R::Diagnostic, K::BadDirective,
     "a skillcheck directive is \"skillcheck: disable=NAME[,NAME...]\", not \"{0}\""},
    {DirectiveNoElement, "directiveNoElement", R::Diagnostic, K::BadDirective,
     "no element follows the directive where it stands, so it silences nothing: put it before the element it "
     "is for"},
    {DirectiveNoWarning, "directiveNoWarning", R::Diagnostic, K::BadDirective,
     "the directive names no warning: \"{0}\" (skillcheck --list-diagnostics lists them)"},
    {DirectiveNamesError, "directiveNamesError", R::Diagnostic, K::BadDirective,
     "the directive names the error \"{0}\": errors cannot be silenced, as mkskills stops on them"},

    {StopsHere, "stopsHere", R::Note, K::Syntax, "mkskills stops reading here"},
    {ByteOrderMark, "byteOrderMark", R::Note, K::Syntax,
     "the file starts with a UTF-8 byte-order mark (bytes EF BB BF), which mkskills reads as text before the "
     "root element: save the file as UTF-8 without a byte-order mark (\"UTF-8\", not \"UTF-8 with BOM\"), or let "
     "skillcheck --fix do it"},
    {Utf16Marked, "utf16Marked", R::Note, K::Syntax,
     "the file is UTF-16 text (it starts with a UTF-16 byte-order mark); mkskills reads one byte per character: "
     "save the file as UTF-8 without a byte-order mark (\"UTF-8\", not \"UTF-8 with BOM\"), or let skillcheck "
     "--fix do it"},
    {Utf16Unmarked, "utf16Unmarked", R::Note, K::Syntax,
     "the file looks like UTF-16 text (a zero byte beside each character); mkskills reads one byte per "
     "character: save the file as UTF-8 without a byte-order mark (\"UTF-8\", not \"UTF-8 with BOM\"), or let "
     "skillcheck --fix do it"},
    {ElementOpened, "elementOpened", R::Note, K::Syntax, "the element \"{0}\" was opened here"},
    {LessThanEndsContent, "lessThanEndsContent", R::Note, K::Syntax,
     "this \"<\" begins no tag, so the content of \"{0}\" ends here: write \"&lt;\" for a \"<\" in text"},
    {EndTagMissing, "endTagMissing", R::Note, K::Syntax,
     "the element \"{0}\" is not closed: its end tag \"</{0}>\" is missing"},
    {ValueUnquoted, "valueUnquoted", R::Note, K::Syntax, "an attribute value stands in quotes: write {0}=\"{1}\""},
    {ClosingQuoteMissing, "closingQuoteMissing", R::Note, K::Syntax,
     "the attribute value that begins here is \"{0}\": is a closing quote missing?"},
    {InStartTag, "inStartTag", R::Note, K::Syntax, "in the start tag of \"{0}\""},
    {LessThanInValue, "lessThanInValue", R::Note, K::Syntax,
     "in the value of this attribute: write \"&lt;\" for a \"<\" in a value, or close the value with its quote"},
    {ValueNotClosed, "valueNotClosed", R::Note, K::Syntax, "the value of this attribute is not closed with its quote"},
    {ReferenceNotEnded, "referenceNotEnded", R::Note, K::Syntax,
     "this \"&\" begins a reference that is never ended with \";\": write \"&amp;\" for a \"&\" in text"},
    {CDATANotClosed, "cdataNotClosed", R::Note, K::Syntax, "this CDATA section is not closed with \"]]>\""},
    {InstructionNotClosed, "instructionNotClosed", R::Note, K::Syntax,
     "this processing instruction is not closed with \"?>\""},
    {ElementNotClosed, "elementNotClosed", R::Note, K::Syntax, "the element \"{0}\" is not closed"},
    {ReferenceForms, "referenceForms", R::Note, K::Syntax,
     "a reference is \"&amp;\", \"&lt;\", \"&gt;\", \"&quot;\", \"&apos;\", \"&#N;\" or \"&#xN;\": write "
     "\"&amp;\" for a \"&\" in text"},
    {CDATAEndInText, "cdataEndInText", R::Note, K::Syntax, "write \"]]&gt;\" for \"]]>\" in text"},
    {DocTypeRefused, "docTypeRefused", R::Note, K::Syntax,
     "mkskills does not read document type declarations: remove it"},
    {CommentBegan, "commentBegan", R::Note, K::Syntax, "the comment began here"},
    {InstructionBegan, "instructionBegan", R::Note, K::Syntax, "the instruction began here"},
    {NoElement, "noElement", R::Note, K::Syntax, "the file holds no element: skills.xml needs one root element"},
    {BeforeRoot, "beforeRoot", R::Note, K::Syntax,
     "only white space, comments and processing instructions may come before the root element"},
    {NestingDepth, "nestingDepth", R::Note, K::Syntax, "elements may nest {0} deep"},
    {EmptyFile, "emptyFile", R::Note, K::Syntax,
     "the file is empty: skills.xml needs one root element, such as <skills></skills>"},
    {CommentRunsToEnd, "commentRunsToEnd", R::Note, K::Syntax,
     "this comment is not closed with \"-->\", so it runs to the end of the file"},
    {UseableWholeNumber, "useableWholeNumber", R::Note, K::UseableNotInteger,
     "in {0}, whose useable value \"{1}\" is a whole number outside -2147483648 to 2147483647, the range mkskills "
     "reads: write one from 0 to 255"},
    {UseableNotIntegerText, "useableNotIntegerText", R::Note, K::UseableNotInteger,
     "in {0}, whose useable value \"{1}\" is not integer text: write a whole number, such as 1{2}"},
    {DataBefore, "dataBefore", R::Note, K::DataTooLarge,
     "the names of the skills before {0} already take {1} bytes of skills.mul"},
    {SystemSays, "systemSays", R::Note, K::CannotRead, "the system says: {0}"},
    {SystemSaysNotWritten, "systemSaysNotWritten", R::Note, K::CannotWrite,
     "the system says: {0}; the file is as it was"},
    {MemoryRanOut, "memoryRanOut", R::Note, K::OutOfMemory, OutOfMemoryNote},
    {FirstField, "firstField", R::Note, K::DuplicateField, "the first is here"},
    {FirstName, "firstName", R::Note, K::DuplicateName, "the name is first given here"},
    {SaveAsUtf8, "saveAsUtf8", R::Note, K::NotUtf8,
     "save the file as UTF-8, or declare the encoding it is in (encoding=\"ISO-8859-1\", say)"},

    // A skill as the messages name it: its index from 0, as in skills.idx, and its name.
    {Skill, "skill", R::Phrase, K::Syntax, "skill {0}"},
    {NamedSkill, "namedSkill", R::Phrase, K::Syntax, "skill {0} (\"{1}\")"},
    // Why a value that looks like a number is refused, when white space is the reason.
    {NoTabBefore, "noTabBefore", R::Phrase, K::UseableNotInteger,
     ", without the tab or line break before it (only spaces may stand before the number)"},
    {NoSpaceAfter, "noSpaceAfter", R::Phrase, K::UseableNotInteger, ", without the white space after it"},
    // More bytes that are not UTF-8 than the one shown.
    {MorePlace, "morePlace", R::Phrase, K::NotUtf8, "; {0} more such place follows"},
    {MorePlaces, "morePlaces", R::Phrase, K::NotUtf8, "; {0} more such places follow"},
};

// Checks that row Index has the id Index, and that there are exactly MorePlaces + 1 rows. A row
// that is moved, left out or added fails compilation here, rather than giving the wrong template
// at run time.
constexpr bool InIdOrder()
{
    // Each row is compared with its own position, so two rows that swap places are caught as well.
    for (std::size_t Index = 0; Index < std::size(Table); ++Index)
        if (static_cast<std::size_t>(Table[Index].Id) != Index)
            return false;
    return std::size(Table) == static_cast<std::size_t>(MorePlaces) + 1;
}
static_assert(InIdOrder(), "one row for each TMessageId, in its order");

} // namespace

// The span covers the whole static table in id order, so it stays valid for the life of the
// program.
std::span<const TMessageTemplate> MessageTemplates()
{
    return Table;
}

const TMessageTemplate& TemplateOf(TMessageId Id)
{
    // There is no bounds check: the static_assert above makes every id from 0 to MorePlaces a
    // valid index.
    return Table[static_cast<std::size_t>(Id)];
}

namespace {

// The N of a placeholder's digits, or none.
constexpr std::optional<std::size_t> PlaceholderIndex(std::string_view Digits)
{
    // Only one to four characters are accepted, so Index is at most 9999 and cannot overflow. "{}"
    // and "{12345}" give no index and are written as text.
    if (Digits.empty() || Digits.size() > 4)
        return std::nullopt;
    std::size_t Index = 0;
    // Any character that is not a decimal digit, such as a space, a sign or a letter, means there
    // is no placeholder: "{ 0}" is text.
    for (const char C : Digits) {
        if (C < '0' || C > '9')
            return std::nullopt;
        // Digits build up from left to right: "12" gives 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
        Index = Index * 10 + static_cast<std::size_t>(C - '0');
    }
    return Index;
}

// Calls Literal for each run of the template's own text and Placeholder for
// each {N}; a brace that is neither is text.
template <typename TLiteral, typename TPlaceholder>
constexpr void WalkTemplate(std::string_view Template, TLiteral Literal, TPlaceholder Placeholder)
{
    // Each step hands over the text up to the next brace, which may be an empty piece, and then
    // decides what that brace is.
    for (std::size_t At = 0; At < Template.size();) {
        const std::size_t Brace = Template.find_first_of("{}", At);
        if (Brace == std::string_view::npos) {
            // With no brace left, the rest is one literal and the walk ends.
            Literal(Template.substr(At));
            return;
        }
        Literal(Template.substr(At, Brace - At));
        const std::size_t Close = Template.find('}', Brace + 1);
        // A placeholder needs a "{", a "}" somewhere after it, and only digits between the two.
        const auto Index = Template[Brace] == '{' && Close != std::string_view::npos
                               ? PlaceholderIndex(Template.substr(Brace + 1, Close - Brace - 1))
                               : std::nullopt;
        // A doubled brace is tested first, so "{{0}" gives the text "{0}". Here "{{" yields "{",
        // "0" is plain text, and the last "}" is alone, so it is text too.
        if (Brace + 1 < Template.size() && Template[Brace + 1] == Template[Brace]) {
            Literal(Template.substr(Brace, 1)); // {{ or }}
            At = Brace + 2;
        } else if (Index) {
            // After a placeholder the walk goes on past its "}".
            Placeholder(*Index);
            At = Close + 1;
        } else {
            // Any other brace, as in "{x}", is kept as one character of text. The walk resumes
            // just after it, so "x}" is read again and comes out as text.
            Literal(Template.substr(Brace, 1));
            At = Brace + 1;
        }
    }
}

// Counts the arguments a template needs as its highest index plus one, not as the number of
// placeholders: "{0} and {0}" needs 1, and "{2}" alone needs 3.
constexpr std::size_t CountPlaceholders(std::string_view Template)
{
    std::size_t Count = 0;
    WalkTemplate(
        Template, [](std::string_view) {}, [&](std::size_t Index) { Count = std::max(Count, Index + 1); });
    return Count;
}

// The SARIF log writes a template's next placeholder as one digit.
constexpr bool FewArguments()
{
    // A count of 9 or less means the highest placeholder is at most {8}. A template holding {9}
    // counts 10 and fails compilation.
    for (const TMessageTemplate& Message : Table)
        if (CountPlaceholders(Message.Text) > 9)
            return false;
    return true;
}
static_assert(FewArguments(), "every template takes fewer than ten arguments");

} // namespace

// Each argument is appended as it is, without being walked, so braces inside an argument stay
// text. Example: "skill {0} (\"{1}\")" with the arguments 3 and "Tracking" gives skill 3
// ("Tracking").
std::string FormatTemplate(std::string_view Template, const std::vector<std::string>& Arguments)
{
    std::string Text;
    WalkTemplate(
        Template, [&](std::string_view Piece) { Text.append(Piece); },
        [&](std::size_t Index) {
            // An index beyond Arguments writes nothing: the same template with 3 alone gives skill
            // 3 ("").
            if (Index < Arguments.size())
                Text.append(Arguments[Index]);
        });
    return Text;
}

// The message's id picks its row, and the message's arguments fill that row's text by index.
std::string FormatMessage(const TMessage& Message)
{
    return FormatTemplate(TemplateOf(Message.Id).Text, Message.Arguments);
}

// The run-time form of the counter used by the static_assert, with the same highest-index-plus-one
// rule.
std::size_t PlaceholderCount(std::string_view Template)
{
    return CountPlaceholders(Template);
}

} // namespace mkskills
