#include "core/TextTools.h"

#include "platform/rtl/Exception.h"

#include <QFile>

namespace {

QString TrimWide(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QByteArray TrimAnsi(const QByteArray& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && static_cast<unsigned char>(text.at(first)) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text.at(last - 1)) <= 32)
        --last;
    return text.mid(first, last - first);
}

constexpr qsizetype kMaxExpandedLength = 1024;

} // namespace

QString RemoveWhitespace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text)
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ') result += c;
    return result;
}

bool SameTextTrimmed(const QByteArray& a, const QByteArray& b)
{
    return rtl::AsciiUpper(TrimAnsi(a)) == rtl::AsciiUpper(TrimAnsi(b));
}

bool IsBlankA(const QByteArray& text)
{
    return TrimAnsi(text).isEmpty();
}

bool IsBlankW(const QString& text)
{
    return TrimWide(text).isEmpty();
}

QString FirstLineWithEllipsis(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\r' || text.at(i) == u'\n') return text.left(i) + QStringLiteral("...");
    return text;
}

int CountLeadingZeros(const QByteArray& text)
{
    int count = 0;
    while (count < text.size() && text.at(count) == '0')
        ++count;
    return count;
}

TTrailingNumber SplitTrailingNumber(const QString& name)
{
    qsizetype start = name.size();
    while (start > 0 && IsDigitChar(name.at(start - 1)))
        --start;
    if (start == name.size()) return {name, 0};
    const QString digits = name.mid(start);
    bool ok = false;
    const int number = digits.toInt(&ok);
    if (!ok) return {name, -1};
    // Keep the zeros in front of the value's own digits; "000" keeps two and answers 0.
    qsizetype zeros = 0;
    while (zeros < digits.size() - 1 && digits.at(zeros) == u'0')
        ++zeros;
    return {name.left(start + zeros), number};
}

int WidePosEx(const QString& sub, const QString& text, int start)
{
    if (sub.isEmpty() || start < 1 || start > text.size()) return 0;
    return static_cast<int>(text.indexOf(sub, start - 1)) + 1;
}

QByteArray WideToUtf8(const QString& text)
{
    return text.toUtf8();
}

const char16_t* PWideCharOrNil(const QString& text)
{
    return text.isEmpty() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

void SplitTextByChar(QStringList& list, QChar separator, const QString& text)
{
    list.clear();
    for (const QString& piece : text.split(separator, Qt::SkipEmptyParts))
        list << piece;
}

void SplitTextBySeparator(const QString& text, const QString& separator, QStringList* list)
{
    if (!list || separator.isEmpty()) return;
    for (const QString& piece : text.split(separator))
        *list << TrimWide(piece);
}

QString GetEnvironmentText(const QString& name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

QByteArray ExpandEnvironmentText(const QByteArray& text)
{
    QByteArray result;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf('%', i);
        const qsizetype close = open < 0 ? -1 : text.indexOf('%', open + 1);
        if (close < 0) {
            result += text.mid(i);
            break;
        }
        result += text.mid(i, open - i);
        const QByteArray name = text.mid(open + 1, close - open - 1);
        const QString wideName = rtl::FromAnsi(name);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(wideName.toLocal8Bit().constData())) {
            result += rtl::ToAnsi(qEnvironmentVariable(wideName.toLocal8Bit().constData()));
            i = close + 1;
        } else {
            // Not a variable: keep the text up to the second '%', which may open the next name.
            result += text.mid(open, close - open);
            i = close;
        }
        if (result.size() > kMaxExpandedLength) return text;
    }
    return result.size() > kMaxExpandedLength ? text : result;
}

QString LoadTextFileWide(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw rtl::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw rtl::Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    QString text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        const qsizetype units = (bytes.size() - 2) / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                                  static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    } else {
        text = QString::fromUtf8(bytes);
    }
    // A NUL that ends the file is a terminator, not text the reader should see.
    if (!text.isEmpty() && text.back() == QChar(0)) text.chop(1);
    for (QChar& c : text)
        if (c.unicode() < 32 && c != u'\t' && c != u'\n' && c != u'\r') c = QLatin1Char(' ');
    return text;
}
