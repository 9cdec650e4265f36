/*
 * Turns an error kind and its names into message text from one table of message pieces indexed by
 * the kind, and builds EXMLError with that text while keeping the kind and names as fields for
 * callers that inspect them.
 */
#include "XMLReader/XMLError.h"

#include <array>

namespace mkskills {

namespace {

// Each kind's text around its name: Before, the name, Middle, the other name, After.
struct TMessageForm {
    std::string_view Before;
    std::string_view Middle = {};
    std::string_view After = {};
};

// Indexed by the kind's numeric value, so the entries must stay in TXMLErrorKind's order; kinds
// without a name use Before alone.
constexpr std::array<TMessageForm, XMLErrorKinds> MessageForms = {{
    {"Unexpected end of data"},
    {"Missing element"},
    {"Elements nested too deeply"},
    {"Tag not terminated properly"},
    {"Equals sign missing in attribute"},
    {"Invalid character \"<\" in attribute value"},
    {"Character data cannot contain \"]]>\""},
    {"End tag missing \">\""},
    {"XML declaration not terminated with \"?>\""},
    {"DocTypeDecl parsing not yet implemented"},
    {"Comments cannot end in \"--->\""},
    {"Processing instruction does not contain valid name"},
    {"Processing instruction cannot have the reserved name \"xml\""},
    {"Unterminated processing instruction"},
    {"Unrecognized reference"},
    {"Invalid reader state"},
    {"No ending tag for ", "", ""},
    {"Attribute \"", "\" missing value"},
    {"Invalid integer in reference &", ";"},
    {"End tag name \"", "\" does not match start tag name \"", "\""},
    {"Node \"", "\" does not contain a valid integer"},
    {"List index out of bounds (", ")"},
}};

// Rests on the enum's order: every kind from NoEndingTag onward carries a name.
bool HasName(TXMLErrorKind Kind)
{
    return Kind >= TXMLErrorKind::NoEndingTag;
}

} // namespace

std::string XMLErrorMessage(TXMLErrorKind Kind, std::string_view Name, std::string_view Other)
{
    const TMessageForm& Form = MessageForms[static_cast<std::size_t>(Kind)];
    std::string Message(Form.Before);
    if (HasName(Kind)) {
        // For a one-name kind Middle is the text after the name: AttributeWithoutValue with "id"
        // gives Attribute "id" missing value.
        Message.append(Name).append(Form.Middle);
        if (Kind == TXMLErrorKind::EndTagMismatch)
            Message.append(Other).append(Form.After);
    }
    return Message;
}

EXMLError::EXMLError(TXMLErrorKind Kind, std::string_view Name, std::string_view Other)
    : Exception(XMLErrorMessage(Kind, Name, Other)), Kind(Kind), Name(Name), Other(Other)
{
}

} // namespace mkskills
