// JSON text written as it goes, never held whole: laid out as JSON libraries
// lay out a document with an indent of two (each member and element on a line
// of its own, "key": value, an empty object or array as {} or []). Strings are
// written as UTF-8, a run of bytes that is not UTF-8 as U+FFFD.
//
// A value can be held back (Hold): written into a buffer, then given out whole
// (Release) or forgotten (Drop), so that a value cut short by a failure never
// reaches the text. Writing to the stream itself asks for no memory.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace mkskills {

class TJsonWriter {
public:
    explicit TJsonWriter(std::ostream& Out) : Out(Out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view Name);
    void String(std::string_view Text);
    // A string written in pieces, each escaped as it comes.
    void BeginString();
    void StringPiece(std::string_view Text);
    void EndString();
    void Number(std::int64_t Value);
    void Bool(bool Value);
    // The line feed after the last value.
    void Newline() { Put("\n"); }

    template <typename T>
    void Member(std::string_view Name, const T& Value)
    {
        Key(Name);
        if constexpr (std::is_same_v<T, bool>)
            Bool(Value);
        else if constexpr (std::is_integral_v<T>)
            Number(static_cast<std::int64_t>(Value));
        else
            String(Value);
    }

    // Writes into Buffer (emptied first) until Release or Drop.
    void Hold(std::string& Buffer);
    // Buffer's text goes to the stream.
    void Release();
    // Buffer's text is forgotten, and the layout is as it was at Hold.
    void Drop() noexcept;

private:
    static constexpr int MaxDepth = 16;
    struct TLayout {
        int Depth = 0;
        bool AfterKey = false;
        std::array<bool, MaxDepth> Empty{}; // whether the open object or array at each depth has no member yet
    };

    void Put(std::string_view Text);
    void Indent(int Depth);
    void BeginValue();
    void Open(char Bracket);
    void Close(char Bracket);

    std::ostream& Out;
    std::string* Buffer = nullptr;
    TLayout Layout;
    TLayout HeldLayout;
};

} // namespace mkskills
