#include "core/Conversions.h"

#include "core/QuilInterfaceList.h"

#include <array>
#include <vector>

namespace {

struct TStylerRow {
    std::int32_t Toolbar;
    std::int32_t Menu;
};

// Indexed by the stored style.
constexpr std::array<TStylerRow, 8> kStylerRows{{
    {4, 4},   // Office 2007 Luna
    {5, 5},   // Office 2007 Obsidian
    {9, 7},   // Office 2007 Silver
    {14, 12}, // Office 2010 Blue
    {15, 13}, // Office 2010 Silver
    {10, 3},  // Office XP
    {13, 11}, // Terminal
    {12, 10}, // Windows 7
}};
constexpr std::int32_t kDefaultStyle = 3;

const TStylerRow& RowOf(std::int32_t style)
{
    if (style < 0 || style >= static_cast<std::int32_t>(kStylerRows.size())) style = kDefaultStyle;
    return kStylerRows[static_cast<std::size_t>(style)];
}

} // namespace

std::int32_t ToolbarStyleToToolbarStyler(std::int32_t style)
{
    return RowOf(style).Toolbar;
}

std::int32_t ToolbarStyleToMenuStyler(std::int32_t style)
{
    return RowOf(style).Menu;
}

std::int32_t ToolbarStylerToToolbarStyle(std::int32_t stylerStyle)
{
    const std::int32_t value = stylerStyle & 0x7FFFFFFF;
    for (std::size_t style = 0; style < kStylerRows.size(); ++style)
        if (style != kDefaultStyle && kStylerRows[style].Toolbar == value)
            return static_cast<std::int32_t>(style);
    return kDefaultStyle;
}

double TenthMmToInch(double tenthMm)
{
    return tenthMm == 0 ? 0 : tenthMm / 254.0;
}

double InchToTenthMm(double inch)
{
    return inch * 254.0;
}

QString VerificationLevelName(std::int32_t level)
{
    switch (level) {
    case 0:
        return QStringLiteral("Hint");
    case 1:
        return QStringLiteral("Warning");
    case 2:
        return QStringLiteral("Error");
    default:
        return QString();
    }
}

void MakeDoubleGUIDRec(const GUID& guid1, const GUID& guid2, bool flag1, TDoubleGUIDRec& rec, bool flag2)
{
    rec.Guid1 = guid1;
    rec.Guid2 = guid2;
    rec.Flag1 = flag1;
    rec.Flag2 = flag2;
}

void CopyInterfaceItems(IInterfaceList* target, IInterfaceList* source, bool clearSource)
{
    if (!target || !source) return;
    // Clearing the target first would lose the items when both are one list.
    if (com::Identity(target) == com::Identity(source)) return;
    const int count = source->GetCount();
    std::vector<com::Ptr<IUnknown>> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        items.push_back(source->Get(i));
    target->Clear();
    for (const auto& item : items)
        target->Add(item.get());
    if (clearSource) source->Clear();
}
