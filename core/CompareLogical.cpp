#include "core/CompareLogical.h"

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Compares the digit runs starting at i and j and moves both past them.
int CompareNumbers(const QString& a, qsizetype& i, const QString& b, qsizetype& j)
{
    auto significant = [](const QString& s, qsizetype& k) {
        while (k < s.size() && s[k] == QLatin1Char('0'))
            ++k;
        const qsizetype start = k;
        while (k < s.size() && IsDigit(s[k]))
            ++k;
        return QStringView(s).mid(start, k - start);
    };
    const QStringView x = significant(a, i);
    const QStringView y = significant(b, j);
    // Without leading zeros, the longer run is the greater number.
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    return Sign(x.compare(y));
}

} // namespace

int CompareLogical(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            if (const int result = CompareNumbers(a, i, b, j)) return result;
            continue;
        }
        const QChar x = a[i].toCaseFolded();
        const QChar y = b[j].toCaseFolded();
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return Sign(a.compare(b));
}
