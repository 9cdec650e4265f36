// The XML declaration, the refused document type, comments and processing instructions.
#include "Exception.h"
#include "XMLReader.h"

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
        RaiseError("XML declaration not terminated with \"?>\"");
    Document.AddChild(std::move(Declaration));
}

void TXMLReader::ParseDocTypeDecl()
{
    if (MatchText("<!DOCTYPE"))
        RaiseError("DocTypeDecl parsing not yet implemented");
}

// A comment leaves nothing in the tree. One that runs to the end of the text
// ends there without error; the caller's grammar decides what follows.
bool TXMLReader::ParseComment()
{
    if (!MatchText("<!--"))
        return false;
    if (ScanToTerminator("-->").View().ends_with("--->"))
        RaiseError("Comments cannot end in \"--->\"");
    return true;
}

bool TXMLReader::ParsePI(TXMLNode& Node)
{
    if (!MatchText("<?"))
        return false;
    TXMLText Target;
    if (!ReadName(Target))
        RaiseError("Processing instruction does not contain valid name");
    if (Target == "xml")
        RaiseError("Processing instruction cannot have the reserved name \"xml\"");
    TXMLNodePtr Instruction = NewNode(ntProcessingInstruction);
    Instruction->Name = Target;
    SkipWhitespace();
    TXMLTextCollector Data = ScanToTerminator("?>");
    if (!Data.View().ends_with("?>"))
        RaiseError("Unterminated processing instruction");
    Data.DropLast(2);
    Instruction->Value = Data.Keep(Store());
    Node.AddChild(std::move(Instruction));
    return true;
}
