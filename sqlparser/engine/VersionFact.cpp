#include "sqlparser/engine/VersionFact.h"

#include "sqlparser/engine/SyntaxNode.h"

namespace dovek5 {

void AppendVersionFacts(VersionFactList& to, VersionFactList& from)
{
    if (!from.first) return;
    if (!to.first) {
        to.first = from.first;
    } else {
        to.last->next = from.first;
        from.first->prev = to.last;
    }
    to.last = from.last;
    from.first = from.last = nullptr;
}

} // namespace dovek5
