// Every way the reader and the tree refuse a document: a kind with its names,
// where the reader stopped and where the construct it was reading began. The
// message text is made from the kind in one place (XMLErrorMessage), so the
// report of mkskills and the diagnostics of skillcheck cannot drift apart.
#pragma once

#include "Strlib/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mkskills {

enum class TXMLErrorKind : std::uint8_t {
    UnexpectedEnd,         // "Unexpected end of data"
    MissingElement,        // "Missing element"
    NestedTooDeeply,       // "Elements nested too deeply"
    TagNotTerminated,      // "Tag not terminated properly"
    EqualsMissing,         // "Equals sign missing in attribute"
    LessThanInValue,       // "Invalid character "<" in attribute value"
    CDATAEndInText,        // "Character data cannot contain "]]>""
    EndTagNotClosed,       // "End tag missing ">""
    DeclarationNotClosed,  // "XML declaration not terminated with "?>""
    DocTypeRefused,        // "DocTypeDecl parsing not yet implemented"
    CommentEnd,            // "Comments cannot end in "--->""
    PITargetInvalid,       // "Processing instruction does not contain valid name"
    PITargetReserved,      // "Processing instruction cannot have the reserved name "xml""
    PINotClosed,           // "Unterminated processing instruction"
    UnknownReference,      // "Unrecognized reference"
    InvalidReaderState,    // "Invalid reader state"
    NoEndingTag,           // "No ending tag for NAME"
    AttributeWithoutValue, // "Attribute "NAME" missing value"
    InvalidReference,      // "Invalid integer in reference &NAME;"
    EndTagMismatch,        // "End tag name "NAME" does not match start tag name "OTHER""
    NotAnInteger,          // "Node "NAME" does not contain a valid integer"
    IndexOutOfBounds,      // "List index out of bounds (NAME)"
};
inline constexpr int XMLErrorKinds = static_cast<int>(TXMLErrorKind::IndexOutOfBounds) + 1;

// The message of an error of Kind; Name and Other fill the kinds that name
// something (Other only the start tag of EndTagMismatch).
std::string XMLErrorMessage(TXMLErrorKind Kind, std::string_view Name = {}, std::string_view Other = {});

// Something the reader had begun and not finished where an error arose.
enum class TXMLConstruct : std::uint8_t {
    None,
    StartTag,       // at its "<"
    Attribute,      // at the attribute's name: its value is being read
    Reference,      // at its "&"
    Comment,        // at its "<!--"
    CDATA,          // at its "<![CDATA["
    PI,             // at its "<?"
    Declaration,    // at its "<?xml"
};

// A construct and the 0-based byte offset of its first character in the text;
// Offset -1 where the source cannot tell.
struct TXMLPlace {
    TXMLConstruct Construct = TXMLConstruct::None;
    std::int64_t Offset = -1;
    bool Known() const { return Offset >= 0; }
};

// A refused document. Its kind name is "Exception", as for every error of the
// program's own code; what it adds is only for the tools that show places.
class EXMLError : public Exception {
public:
    explicit EXMLError(TXMLErrorKind Kind, std::string_view Name = {}, std::string_view Other = {});

    // One for each kind of refusal: 00402000, 00402010, ... in the kinds' order.
    std::uint32_t ReportAddress() const noexcept override
    {
        return 0x00402000 + 0x10 * static_cast<std::uint32_t>(Kind);
    }

    TXMLErrorKind Kind;
    std::string Name;  // the name the message carries, if any
    std::string Other; // EndTagMismatch: the start tag's name

    std::int64_t Offset = -1;  // where the reader stood, or the end tag of a mismatch
    TXMLPlace Opened;          // the innermost construct open there
    TXMLPlace Element;         // the start tag of the innermost element open there
    std::int64_t UnclosedComment = -1; // a comment before it that ran to the end of the text
};

} // namespace mkskills
