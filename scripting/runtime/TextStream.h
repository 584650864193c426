#pragma once
// The script object "TextStream": a text held as a list of lines that a script fills and saves to a
// file in a chosen encoding. The code generator reaches the same object through ITextStream.

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct ITextStream : virtual IUnknown {
    ZMR_INTERFACE("{C82DBEEF-97F6-4BD9-A1EA-C5344B1102DE}")
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual std::int32_t GetEncoding() = 0;
    virtual void SetEncoding(std::int32_t encoding) = 0;
    virtual bool GetForceDirectories() = 0;
    virtual QString GetSaveDialogDefaultExt() = 0;
    virtual QString GetSaveDialogFilter() = 0;
    virtual QString GetSaveDialogInitialDir() = 0;
    virtual void SetForceDirectories(bool value) = 0;
    virtual void SetSaveDialogDefaultExt(const QString& value) = 0;
    virtual void SetSaveDialogFilter(const QString& value) = 0;
    virtual void SetSaveDialogInitialDir(const QString& value) = 0;
    virtual void Clear() = 0;
    virtual void LoadFromFile(const QString& fileName) = 0;
    virtual bool SaveToFile(bool ansiOnly) = 0;
    virtual bool AppendToFile(bool ansiOnly) = 0;
    virtual bool CheckFile() = 0;
    virtual bool GetOverwriteWarning() = 0;
    virtual void SetOverwriteWarning(bool value) = 0;
};

struct ITextStreamLines : virtual IUnknown {
    ZMR_INTERFACE("{F55E1C2A-B2F7-457D-B6B3-4B8F6EDE4F6F}")
    // The stream's own line list.
    virtual QStringList& GetLines() = 0;
};

class TTextStreamFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TTextStreamFactory, TQuilAOFactory, "TextStream")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTextStream : public TQuilAOScripting, public ITextStream, public ITextStreamLines {
public:
    enum Encoding : std::int32_t { Ansi = 0, Utf8 = 1, Ucs2BE = 2, Ucs2LE = 3, Utf8WithoutBom = 4 };

    // The name of a code as the table writes it; a name not in the table (case ignored) is UTF8.
    static QString EncodingName(std::int32_t encoding);
    static std::int32_t EncodingCode(const QString& name);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTextStreamFactory::StaticClass();
    }

    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }
    QString GetText() override;
    // Line ends: CR LF, a lone CR or LF, U+2028; a NUL ends the value.
    void SetText(const QString& text) override;
    std::int32_t GetEncoding() override { return FEncoding; }
    void SetEncoding(std::int32_t encoding) override { FEncoding = encoding; }
    bool GetForceDirectories() override { return FForceDirectories; }
    QString GetSaveDialogDefaultExt() override { return FSaveDialogDefaultExt; }
    QString GetSaveDialogFilter() override { return FSaveDialogFilter; }
    QString GetSaveDialogInitialDir() override { return FSaveDialogInitialDir; }
    void SetForceDirectories(bool value) override { FForceDirectories = value; }
    void SetSaveDialogDefaultExt(const QString& value) override { FSaveDialogDefaultExt = value; }
    void SetSaveDialogFilter(const QString& value) override { FSaveDialogFilter = value; }
    void SetSaveDialogInitialDir(const QString& value) override { FSaveDialogInitialDir = value; }
    void Clear() override { FLines.clear(); }
    // Reads the file as AppendToFile does (encoding from its byte-order mark); raises when it cannot.
    void LoadFromFile(const QString& fileName) override;
    // Never raises: a declined confirmation or a failed write answers false.
    bool SaveToFile(bool ansiOnly) override;
    bool AppendToFile(bool ansiOnly) override;
    bool CheckFile() override;
    bool GetOverwriteWarning() override { return FOverwriteWarning; }
    void SetOverwriteWarning(bool value) override { FOverwriteWarning = value; }
    QStringList& GetLines() override { return FLines; }

    void Write(const QString& text);
    void WriteLine(const QString& text) { FLines.append(text); }
    // 1 lower case, 2 upper case, only a to z, through the system code page.
    void ChangeTextCase(std::int32_t textCase);

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool WriteFile(std::int32_t encoding);

    QStringList FLines;
    QString FFileName;
    std::int32_t FEncoding = Utf8;
    bool FForceDirectories = false;
    QString FSaveDialogDefaultExt;
    QString FSaveDialogFilter;
    QString FSaveDialogInitialDir;
    bool FOverwriteWarning = false;
};

// Asks whether an existing file may be replaced, from any thread; true only for the answer Yes.
bool ConfirmOverwrite(const QString& fileName);
