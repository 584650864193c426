#include "core/ColorTools.h"

#include <cstdint>

namespace {

constexpr std::uint32_t kSystemColor = 0xFF000000u;

struct ColorName {
    std::uint32_t value;
    const char* name;
};

constexpr ColorName kColorNames[] = {
    {0x000000, "clBlack"},
    {0x000080, "clMaroon"},
    {0x008000, "clGreen"},
    {0x008080, "clOlive"},
    {0x800000, "clNavy"},
    {0x800080, "clPurple"},
    {0x808000, "clTeal"},
    {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},
    {0x00FF00, "clLime"},
    {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},
    {0xFF00FF, "clFuchsia"},
    {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {kSystemColor | 10, "clActiveBorder"},
    {kSystemColor | 2, "clActiveCaption"},
    {kSystemColor | 12, "clAppWorkSpace"},
    {kSystemColor | 1, "clBackground"},
    {kSystemColor | 15, "clBtnFace"},
    {kSystemColor | 20, "clBtnHighlight"},
    {kSystemColor | 16, "clBtnShadow"},
    {kSystemColor | 18, "clBtnText"},
    {kSystemColor | 9, "clCaptionText"},
    {0x20000000, "clDefault"},
    {kSystemColor | 27, "clGradientActiveCaption"},
    {kSystemColor | 28, "clGradientInactiveCaption"},
    {kSystemColor | 17, "clGrayText"},
    {kSystemColor | 13, "clHighlight"},
    {kSystemColor | 14, "clHighlightText"},
    {kSystemColor | 26, "clHotLight"},
    {kSystemColor | 11, "clInactiveBorder"},
    {kSystemColor | 3, "clInactiveCaption"},
    {kSystemColor | 19, "clInactiveCaptionText"},
    {kSystemColor | 24, "clInfoBk"},
    {kSystemColor | 23, "clInfoText"},
    {kSystemColor | 4, "clMenu"},
    {kSystemColor | 30, "clMenuBar"},
    {kSystemColor | 29, "clMenuHighlight"},
    {kSystemColor | 7, "clMenuText"},
    {0x1FFFFFFF, "clNone"},
    {kSystemColor | 0, "clScrollBar"},
    {kSystemColor | 21, "cl3DDkShadow"},
    {kSystemColor | 22, "cl3DLight"},
    {kSystemColor | 5, "clWindow"},
    {kSystemColor | 6, "clWindowFrame"},
    {kSystemColor | 8, "clWindowText"},
};

} // namespace

QString ColorToString(int color)
{
    const auto value = static_cast<std::uint32_t>(color);
    for (const ColorName& entry : kColorNames)
        if (entry.value == value) return QString::fromLatin1(entry.name);
    return QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

QString ColorToDisplayName(int color)
{
    QString name = ColorToString(color);
    if (name.startsWith(QLatin1String("cl"))) name.remove(0, 2);
    if (name.startsWith(QLatin1Char('$'))) return QStringLiteral("Custom Color");
    QString result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (i > 0 && name.at(i).toUpper() == name.at(i)) result += QLatin1Char(' ');
        result += name.at(i);
    }
    return result;
}
