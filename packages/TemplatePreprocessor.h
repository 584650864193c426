#pragma once
// The template preprocessor: turns an "Internal Script" template (plain text with embedded
// directives) into JScript whose function main writes the template's text pieces and the values of
// its expressions into a TextStream and returns the stream's text.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct IPackageScript;
class TScriptParser;
class TInnerScriptParser;

// Generated lines of one language with the template line each came from (0-based; -1 for the
// header of main, -3 for lines of the import, require and call directives). The system's name is
// _TScriptCode; a leading underscore and capital are reserved in C++.
class TScriptCode {
public:
    QStringList Lines;
    QByteArray Language;
    QList<int> LineNumbers;
    int Indent = 0;

    // Each line of the text behind the indentation, numbered from firstLine on; the index of the
    // last line added (-1 when the text is empty).
    int AddLines(const QString& text, int firstLine);
    // Every line followed by CR LF.
    QString GetText() const;
};

// Owns its blocks (the system's _TScriptCodeList).
class TScriptCodeList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TScriptCode& Items(int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
    TScriptCode& Add();
    void Clear() { FItems.clear(); }
    // The first block whose language equals the upper-cased name; -1 when none.
    int IndexOfLanguage(const QByteArray& name) const;
    void Swap(TScriptCodeList& other) { FItems.swap(other.FItems); }

private:
    std::vector<std::unique_ptr<TScriptCode>> FItems;
};

class TScriptParser {
public:
    TScriptParser();
    ~TScriptParser();
    TScriptParser(const TScriptParser&) = delete;
    TScriptParser& operator=(const TScriptParser&) = delete;

    void SetText(const QString& text);
    const QString& GetText() const { return FText; }

    // Generates the blocks; a lexical or template error raises EQuil3LexParserException (its Code is
    // the template error code) and leaves Codes as it was.
    void Preprocess();
    // The result: the JScript block (main, then the procedures) first, then the script blocks of
    // other languages in order of first appearance.
    const TScriptCodeList& Codes() const { return FCodes; }
    // The blocks of the last run as they were made; after an error, those made before it.
    const TScriptCodeList& RawCodes() const { return FRawCodes; }

    // The template line of a 1-based position in the 8-bit text; the line count past the end.
    int LineOf(int position) const;
    int LineCount() const { return static_cast<int>(FLines.size()); }
    const QList<QByteArray>& Lines() const { return FLines; }
    const QByteArray& AnsiText() const { return FAnsiText; }

private:
    friend class TInnerScriptParser;

    QString FText;
    // The text in the system code page with every line break as CR LF, so that the positions,
    // the line table and the text segments agree whatever breaks the template was written with.
    QByteArray FAnsiText;
    QList<QByteArray> FLines;
    QList<int> FLineEnds;
    TScriptCodeList FRawCodes;
    TScriptCodeList FCodes;
    std::unique_ptr<TInnerScriptParser> FParser;
};

// The script executor's hook: the template of an internal script as JScript, the texts of all
// blocks joined, and the name of its engine language.
void PreprocessInternalScript(IPackageScript* script, QString& code, QString& language);
