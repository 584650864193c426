#include "sqlparser/engine/NodeValue.h"

#include "sqlparser/engine/ChunkHeap.h"

#include <new>

namespace dovek5 {

NodeValue* NodeValue::Make(Chunk* chunk, int valueClass, uint32_t word)
{
    return ChunkNew<NodeValue>(chunk, valueClass, word);
}

int NodeValue::GetKind() const
{
    return FClass == Generic ? 0 : int(FWord & 0xFFF);
}

uint32_t NodeValue::GetBits() const
{
    return FClass == Generic ? 0 : FWord & ~uint32_t(0xFFF);
}

String NodeValue::GetText(int) const
{
    return String();
}

} // namespace dovek5
