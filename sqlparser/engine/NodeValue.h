#pragma once
// The category object of a syntax node: a 32-bit word whose low 12 bits are a code of one of six value
// classes (1 serial/parallel, 2 constraint kinds, 3 PL/SQL type kinds, 4 expression kinds,
// 5 referential actions, 6 XPath axes) and whose higher bits are modifiers. A generic value (class 0)
// carries a word and a kind of its own and answers no code. Values live in their chunk's heap.

#include "sqlparser/Dovekbase/String.h"

#include <cstdint>

namespace dovek5 {

class Chunk;

class NodeValue {
public:
    enum Class {
        Generic = 0,
        SerialParallel = 1,
        ConstraintKind = 2,
        PlSqlTypeKind = 3,
        ExpressionKind = 4,
        ReferentialAction = 5,
        XPathAxis = 6
    };

    NodeValue(int valueClass, uint32_t word, int genericKind = 0)
        : FWord(word), FClass(valueClass), FGenericKind(genericKind)
    {
    }
    virtual ~NodeValue() = default;

    // A new value in the chunk's heap; null without a heap.
    static NodeValue* Make(Chunk* chunk, int valueClass, uint32_t word);

    virtual void CopyFrom(const NodeValue& other) { FWord = other.FWord; }
    virtual void MergeFrom(const NodeValue& other) { FWord |= other.FWord; }
    // The value's code (low 12 bits); 0 for a generic value.
    virtual int GetKind() const;
    // The modifier bits above the code; 0 for a generic value.
    virtual uint32_t GetBits() const;
    // The name of the code; mask 32 names the object's own code. "" for a generic value.
    virtual String GetText(int mask) const;

    uint32_t Word() const { return FWord; }
    int ValueClass() const { return FClass; }
    int GenericKind() const { return FGenericKind; }

private:
    uint32_t FWord;
    int FClass;
    int FGenericKind;
};

} // namespace dovek5
