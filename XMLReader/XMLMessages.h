// Every message the reader and the tree refuse a document with, in one place:
// the productions raise them, and the fuzz checks recognise them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mkskills {

// A message that carries a name (or a reference text): Before, the name, After.
struct TNamedMessage {
    std::string_view Before;
    std::string_view After;

    std::string With(std::string_view Name) const
    {
        std::string Message(Before);
        Message.append(Name).append(After);
        return Message;
    }

    // The name in Message when it has this form.
    std::optional<std::string_view> NameIn(std::string_view Message) const
    {
        if (Message.size() < Before.size() + After.size() || !Message.starts_with(Before) ||
            !Message.ends_with(After))
            return std::nullopt;
        return Message.substr(Before.size(), Message.size() - Before.size() - After.size());
    }
};

namespace XMLMessage {

inline constexpr std::string_view UnexpectedEnd = "Unexpected end of data";
inline constexpr std::string_view MissingElement = "Missing element";
inline constexpr std::string_view NestedTooDeeply = "Elements nested too deeply";
inline constexpr std::string_view TagNotTerminated = "Tag not terminated properly";
inline constexpr std::string_view EqualsMissing = "Equals sign missing in attribute";
inline constexpr std::string_view LessThanInValue = "Invalid character \"<\" in attribute value";
inline constexpr std::string_view CDATAEndInText = "Character data cannot contain \"]]>\"";
inline constexpr std::string_view EndTagNotClosed = "End tag missing \">\"";
inline constexpr std::string_view DeclarationNotClosed = "XML declaration not terminated with \"?>\"";
inline constexpr std::string_view DocTypeRefused = "DocTypeDecl parsing not yet implemented";
inline constexpr std::string_view CommentEnd = "Comments cannot end in \"--->\"";
inline constexpr std::string_view PITargetInvalid = "Processing instruction does not contain valid name";
inline constexpr std::string_view PITargetReserved =
    "Processing instruction cannot have the reserved name \"xml\"";
inline constexpr std::string_view PINotClosed = "Unterminated processing instruction";
inline constexpr std::string_view UnknownReference = "Unrecognized reference";
inline constexpr std::string_view InvalidReaderState = "Invalid reader state";

// Every fixed message a document can be refused with.
inline constexpr std::array<std::string_view, 15> Fixed = {
    UnexpectedEnd,    MissingElement,       NestedTooDeeply, TagNotTerminated, EqualsMissing,
    LessThanInValue,  CDATAEndInText,       EndTagNotClosed, DeclarationNotClosed, DocTypeRefused,
    CommentEnd,       PITargetInvalid,      PITargetReserved, PINotClosed,     UnknownReference,
};

inline constexpr TNamedMessage NoEndingTag{"No ending tag for ", ""};
inline constexpr TNamedMessage AttributeWithoutValue{"Attribute \"", "\" missing value"};
inline constexpr TNamedMessage InvalidReference{"Invalid integer in reference &", ";"};
inline constexpr TNamedMessage NotAnInteger{"Node \"", "\" does not contain a valid integer"};
inline constexpr TNamedMessage IndexOutOfBounds{"List index out of bounds (", ")"};

// The end tag's name, then the start tag's.
inline constexpr std::string_view EndTagMismatchBefore = "End tag name \"";
inline constexpr std::string_view EndTagMismatchMiddle = "\" does not match start tag name \"";
inline constexpr std::string_view EndTagMismatchAfter = "\"";

inline std::string EndTagMismatch(std::string_view EndName, std::string_view StartName)
{
    std::string Message(EndTagMismatchBefore);
    Message.append(EndName).append(EndTagMismatchMiddle).append(StartName).append(EndTagMismatchAfter);
    return Message;
}

} // namespace XMLMessage

} // namespace mkskills
