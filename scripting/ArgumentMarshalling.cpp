#include "scripting/ArgumentMarshalling.h"

#include <algorithm>
#include <utility>

namespace {

// Room for the arguments and two spare slots.
VARIANTARG* NewArgArray(std::uint32_t count)
{
    return new VARIANTARG[count + 2];
}

} // namespace

int CountParams(const TQuilAOVariantList& params)
{
    int count = 0;
    while (count < int(params.size()) && params[count].Type != QuilAOType::Empty)
        ++count;
    return count;
}

void ClearParams(TQuilAOVariantList& params)
{
    for (QuilAOVariant& p : params)
        p.Type = QuilAOType::Empty;
}

BSTR AllocWideCopy(const QString& text)
{
    return text.isEmpty() ? BSTR() : BSTR(text);
}

VARIANTARG* BuildVariantArgs(const TQuilAOVariantList& params, bool reverse)
{
    const int count = CountParams(params);
    VARIANTARG* args = NewArgArray(count);
    for (int i = 0; i < count; ++i)
        QuilAOVariantToArg(params[i], args[reverse ? count - 1 - i : i]);
    return args;
}

void BuildDispParams(DISPPARAMS& block, const TQuilAOVariantList& params, bool reverse)
{
    block.rgvarg = BuildVariantArgs(params, reverse);
    block.rgdispidNamedArgs = nullptr;
    block.cArgs = CountParams(params);
    block.cNamedArgs = 0;
}

void FreeVariantArgs(DISPPARAMS& block, int count, bool freeStrings) noexcept
{
    // Texts are counted references: deleting the array releases the ones it owns, and a text it
    // shares with a caller (a copied block) stays with the caller. So both ways of freeing are one.
    (void)count;
    (void)freeStrings;
    delete[] std::exchange(block.rgvarg, nullptr);
}

void FreeDispParams(DISPPARAMS& block, bool freeStrings) noexcept
{
    FreeVariantArgs(block, int(block.cArgs), freeStrings);
    block.cArgs = 0;
    delete[] std::exchange(block.rgdispidNamedArgs, nullptr);
    block.cNamedArgs = 0;
}

void CopyDispParams(const DISPPARAMS& source, DISPPARAMS& dest)
{
    if (&source == &dest) return; // freeing the destination would free the source
    FreeDispParams(dest, true);
    const std::uint32_t count = source.rgvarg ? source.cArgs : 0;
    const std::uint32_t named = source.rgdispidNamedArgs ? source.cNamedArgs : 0;
    dest.rgvarg = NewArgArray(count);
    // Every variant is copied whole: texts and interfaces are shared by reference, by-reference
    // and array pointers still lead to the caller's storage, and the values of the remaining
    // types (64-bit integers, decimals, by-reference 64-bit integers) arrive intact.
    for (std::uint32_t i = 0; i < count; ++i)
        dest.rgvarg[i] = source.rgvarg[i];
    if (named > 0) {
        dest.rgdispidNamedArgs = new DISPID[named];
        std::copy(source.rgdispidNamedArgs, source.rgdispidNamedArgs + named, dest.rgdispidNamedArgs);
    }
    dest.cArgs = count;
    dest.cNamedArgs = named;
}
