// Sets a variable for the length of a scope, however the scope is left.
#pragma once

namespace mkskills {

template <typename T>
class TScopedValue {
public:
    TScopedValue(T& Variable, T Value) : Variable(Variable), Outer(Variable) { Variable = Value; }
    ~TScopedValue() { Variable = Outer; }
    TScopedValue(const TScopedValue&) = delete;
    TScopedValue& operator=(const TScopedValue&) = delete;

private:
    T& Variable;
    T Outer;
};

} // namespace mkskills
