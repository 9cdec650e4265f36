// A document tree written as one compact line, so that a table row can hold a
// whole document and the tree it must give, and two readers' trees compare as
// text. Plain code: the fuzz targets use it too (the tests' table of documents
// is in DocumentCases.h).
//
// Children are written in order, separated by blanks:
//   element        name="value"{children}   (value and braces only when non-empty)
//   attribute      @name="value"
//   instruction    ?target="data"
//   declaration    #decl{attributes}
// The document itself is written as its children. Bytes outside printable
// ASCII, the double quote and the backslash are escaped (\n, \t, \r, \0, \xNN).
#pragma once

#include "Strlib/Exception.h"
#include "XMLReader/XMLError.h"
#include "XMLReader/XMLNode.h"
#include "XMLReader/XMLReader.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace mkskills {

inline std::string EscapedText(std::string_view Text)
{
    std::string Result;
    for (unsigned char C : Text) {
        switch (C) {
        case '\n': Result += "\\n"; break;
        case '\t': Result += "\\t"; break;
        case '\r': Result += "\\r"; break;
        case '\0': Result += "\\0"; break;
        case '"': Result += "\\\""; break;
        case '\\': Result += "\\\\"; break;
        default:
            if (C < 32 || C > 126) {
                char Hex[8];
                std::snprintf(Hex, sizeof Hex, "\\x%02X", C);
                Result += Hex;
            } else {
                Result += static_cast<char>(C);
            }
        }
    }
    return Result;
}

inline std::string ChildrenText(const TXMLNode& Node);

inline std::string BracedChildren(const TXMLNode& Node)
{
    return Node.ChildCount() > 0 ? "{" + ChildrenText(Node) + "}" : std::string();
}

inline std::string NodeText(const TXMLNode& Node)
{
    const std::string Quoted = "\"" + EscapedText(Node.Value) + "\"";
    switch (Node.NodeType) {
    case ntDocument:
        return "#document" + BracedChildren(Node);
    case ntElement: {
        std::string Result = EscapedText(Node.Name);
        if (!Node.Value.empty())
            Result += "=" + Quoted;
        return Result + BracedChildren(Node);
    }
    case ntAttribute:
        return "@" + EscapedText(Node.Name) + "=" + Quoted;
    case ntProcessingInstruction:
        return "?" + EscapedText(Node.Name) + "=" + Quoted;
    case ntXMLDeclaration:
        return "#decl" + BracedChildren(Node);
    }
    return "#kind" + std::to_string(static_cast<int>(Node.NodeType));
}

inline std::string ChildrenText(const TXMLNode& Node)
{
    std::string Result;
    for (std::int32_t I = 0; I < Node.ChildCount(); ++I) {
        if (I > 0)
            Result += " ";
        Result += NodeText(Node.GetChild(I));
    }
    return Result;
}

// The tree of a whole document as Reader reads it, or "! " followed by the
// message it was refused with.
inline std::string DocumentOutcome(TXMLReader& Reader)
{
    try {
        const TXMLNodePtr Document = Reader.ParseDocument();
        if (Document->NodeType != ntDocument || !Document->Name.empty() ||
            !Document->Value.empty())
            return "#not-a-document " + NodeText(*Document);
        return ChildrenText(*Document);
    } catch (const Exception& Error) {
        return "! " + std::string(Error.Message());
    }
}

// The same for a document held in a string.
inline std::string ParseOutcome(std::string Text)
{
    TXMLStringReader Reader(std::move(Text));
    return DocumentOutcome(Reader);
}

// The message an action fails with, or "(no error)".
template <typename TAction>
std::string ErrorOf(TAction&& Action)
{
    try {
        Action();
    } catch (const Exception& Error) {
        return std::string(Error.Message());
    }
    return "(no error)";
}

// Where the reader stood once a document was read or refused: what the last
// production consumed decides what the caller sees next.
struct TReadStop {
    std::string Outcome;      // as ParseOutcome gives it
    int Char;                 // the current character
    bool AtEnd;               // no character follows it
    std::int64_t NextIndex;   // how many characters NextChar has read
    std::int64_t ErrorOffset; // where an error was placed; -1 without one
    bool operator==(const TReadStop&) const = default;
};

inline std::ostream& operator<<(std::ostream& Out, const TReadStop& Stop)
{
    return Out << "{" << Stop.Outcome << ", char " << Stop.Char << ", at end " << Stop.AtEnd << ", next "
               << Stop.NextIndex << ", error at " << Stop.ErrorOffset << "}";
}

inline TReadStop ReadToStop(std::string Text)
{
    TXMLStringReader Reader(std::move(Text));
    TReadStop Stop{{}, 0, false, 0, -1};
    try {
        const TXMLNodePtr Document = Reader.ParseDocument();
        Stop.Outcome = ChildrenText(*Document);
    } catch (const EXMLError& Error) {
        Stop.Outcome = "! " + std::string(Error.Message());
        Stop.ErrorOffset = Error.Offset;
    }
    Stop.Char = Reader.CurrentChar;
    Stop.AtEnd = Reader.AtEnd();
    Stop.NextIndex = Reader.NextIndex();
    return Stop;
}

} // namespace mkskills
