// The XML declaration, the refused document type, comments and processing instructions.
#include "Strlib/Exception.h"
#include "XMLReader/XMLMessages.h"
#include "XMLReader/XMLReader.h"

namespace mkskills {

// Pseudo-attributes are read as element attributes and not validated.
void TXMLReader::ParseXMLDecl(TXMLNode& Document)
{
    if (!MatchText("<?xml"))
        return;
    TXMLNodePtr Declaration = NewNode(ntXMLDeclaration);
    do {
        SkipWhitespace();
    } while (ParseAttribute(*Declaration));
    SkipWhitespace();
    if (!MatchText("?>"))
        RaiseError(XMLMessage::DeclarationNotClosed);
    Document.AddChild(std::move(Declaration));
}

void TXMLReader::ParseDocTypeDecl()
{
    if (MatchText("<!DOCTYPE"))
        RaiseError(XMLMessage::DocTypeRefused);
}

// A comment leaves nothing in the tree. One that runs to the end of the text
// ends there without error; the caller's grammar decides what follows.
bool TXMLReader::ParseComment()
{
    if (!MatchText("<!--"))
        return false;
    if (ScanToTerminator("-->").View().ends_with("--->"))
        RaiseError(XMLMessage::CommentEnd);
    return true;
}

bool TXMLReader::ParsePI(TXMLNode& Node)
{
    if (!MatchText("<?"))
        return false;
    TXMLText Target;
    if (!ReadName(Target))
        RaiseError(XMLMessage::PITargetInvalid);
    if (Target == "xml")
        RaiseError(XMLMessage::PITargetReserved);
    TXMLNodePtr Instruction = NewNode(ntProcessingInstruction);
    Instruction->Name = Target;
    SkipWhitespace();
    TXMLTextCollector Data = ScanToTerminator("?>");
    if (!Data.View().ends_with("?>"))
        RaiseError(XMLMessage::PINotClosed);
    Data.DropLast(2);
    Instruction->Value = Data.Keep(Store());
    Node.AddChild(std::move(Instruction));
    return true;
}

} // namespace mkskills
