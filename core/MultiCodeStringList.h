#pragma once
// A wide string list that saves itself in a chosen encoding.

#include <QString>
#include <QStringList>

class TMultiCodeStringList : public QStringList {
public:
    using QStringList::QStringList;

    // 0 SaveToFileAnsi, 1 SaveToFileUTF8, 2 SaveToFileUnicode; any other value does nothing.
    void SaveToFileEncoded(const QString& fileName, int encoding) const;
    // The lines in the system code page, each ended by CR LF.
    void SaveToFileAnsi(const QString& fileName) const;
    // EF BB BF, then the lines as UTF-8, each ended by CR LF.
    void SaveToFileUTF8(const QString& fileName) const;
    // UTF-16 little-endian with its byte-order mark, each line ended by CR LF.
    void SaveToFileUnicode(const QString& fileName) const;

private:
    QString Text() const;
};
