// The XML declaration, the refused document type, comments and processing instructions.
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLReader.h"
#include "XMLReader/XMLScopedValue.h"

namespace mkskills {

// Pseudo-attributes are read as element attributes and not validated.
void TXMLReader::ParseXMLDecl(TXMLNode& Document)
{
    if (!MatchText("<?xml"))
        return;
    const TScopedValue<TXMLPlace> Open(OpenConstruct, {TXMLConstruct::Declaration, 0});
    TXMLNodePtr Declaration = NewNode(ntXMLDeclaration);
    do {
        SkipWhitespace();
    } while (ParseAttribute(*Declaration));
    SkipWhitespace();
    if (!MatchText("?>"))
        RaiseError(TXMLErrorKind::DeclarationNotClosed);
    Document.AddChild(std::move(Declaration));
}

void TXMLReader::ParseDocTypeDecl()
{
    if (MatchText("<!DOCTYPE"))
        RaiseError(TXMLErrorKind::DocTypeRefused);
}

// A comment leaves nothing in the tree. One that runs to the end of the text
// ends there without error; the caller's grammar decides what follows.
bool TXMLReader::ParseComment()
{
    if (!MatchText("<!--"))
        return false;
    const TXMLPlace Start{TXMLConstruct::Comment, OffsetBefore(4)};
    const TScopedValue<TXMLPlace> Open(OpenConstruct, Start);
    const TXMLTextCollector Text = ScanToTerminator("-->");
    if (Text.View().ends_with("--->"))
        RaiseError(TXMLErrorKind::CommentEnd, {}, {}, OffsetBefore(4)); // at the "--->"
    if (!Text.View().ends_with("-->")) {
        UnclosedComment = Start.Offset;
        Notice(TXMLNotice::UnclosedComment, Start.Offset);
    }
    return true;
}

bool TXMLReader::ParsePI(TXMLNode& Node)
{
    if (!MatchText("<?"))
        return false;
    const TScopedValue<TXMLPlace> Open(OpenConstruct, {TXMLConstruct::PI, OffsetBefore(2)});
    TXMLText Target;
    if (!ReadName(Target))
        RaiseError(TXMLErrorKind::PITargetInvalid);
    if (Target == "xml")
        RaiseError(TXMLErrorKind::PITargetReserved);
    TXMLNodePtr Instruction = NewNode(ntProcessingInstruction);
    Instruction->Name = Target;
    SkipWhitespace();
    TXMLTextCollector Data = ScanToTerminator("?>");
    if (!Data.View().ends_with("?>"))
        RaiseError(TXMLErrorKind::PINotClosed);
    Data.DropLast(2);
    Instruction->Value = Data.Keep(Store());
    Node.AddChild(std::move(Instruction));
    return true;
}

} // namespace mkskills
