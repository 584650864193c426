#include "sqlparser/Dovekbase/Hashtab.h"

#include <cstdlib>
#include <cstring>

namespace dovek5 {

unsigned NextBucketCount(unsigned buckets)
{
    static constexpr unsigned Ladder[] = {97, 997, 9907, 99907, 300007, 999007};
    for (unsigned i = 0; i + 1 < sizeof Ladder / sizeof *Ladder; ++i)
        if (buckets <= Ladder[i]) return Ladder[i + 1];
    return buckets;
}

bool IsPrime(unsigned n)
{
    if (n <= 2) return true;
    if (n % 2 == 0) return false;
    for (unsigned d = 3; d < n / 2; d += 2)
        if (n % d == 0) return false;
    return true;
}

uint32_t HashText(const char* text)
{
    uint32_t h = 0;
    for (const char* p = text; p && *p; ++p) {
        h = (h << 4) + uint32_t(int32_t(static_cast<signed char>(*p)));
        const uint32_t g = h & 0xF0000000u;
        if (g) {
            h ^= g >> 24;
            h &= ~g;
        }
    }
    return h;
}

bool TextKeyPolicy::Matches(Item item, const String& sought, char* buffer)
{
    const char* key = item->KeyText(buffer, KeyBufferSize);
    return key && std::strlen(key) == sought.Length() &&
           std::memcmp(key, sought.Text(), sought.Length()) == 0;
}

void ValuePolicy::Dispose(Item item)
{
    std::free(reinterpret_cast<void*>(item));
}

} // namespace dovek5
