#pragma once
// Between a package and its file: the proxy keeps the parsed file while the package is read in
// stages, reads one stage when the package asks for it and writes the package back.
//
// Writing is safe against partial failure: the document is written to a temporary file that then
// replaces the package file, so a failed write leaves the old file whole. The first write of a
// package keeps the file it replaces as a backup (".~zxg"); later writes leave that backup alone.
// Each proxy writes its own format; a package written in the other format than its file's (a
// conversion) moves to the new file, and the old one goes.
//
// Binary package files (".zbg") go through the binary proxy, which keeps the binary package formatter
// (packages/persistence/FormatterBinaryPackage.h) with the whole file in its buffer.

#include "core/QuilInterfacedObject.h"
#include "model/FormatterTBaseXML.h"
#include "packages/PackageIntf.h"
#include "packages/persistence/FormatterBinaryPackage.h"

#include <QString>

#include <cstdint>

class TPackageFile;

class TPackageFormatterProxy : public TQuilInterfacedObject, public virtual IPackageFormatterProxy {
public:
    explicit TPackageFormatterProxy(IPackage* package);

    HRESULT Save() override;
    void DetachPackage() override { FPackage = nullptr; }
    std::int32_t GetKind() override { return FKind; }
    void SetKind(std::int32_t kind) override { FKind = kind; }

    // Writes the package to its file; the result as Save's.
    virtual HRESULT Write() = 0;
    // Opens and parses the file unless it is held already.
    virtual void Open() = 0;

protected:
    void* GetInterface(const IID& iid) override;
    TPackageFile* PackageFile();
    // The package's file; raises "Package '%s' has no file." when there is none.
    TPackageFile* RequiredFile();
    // The package's name for log texts.
    QString PackageName();

    // Not counted: the package owns its proxy and detaches it when it goes.
    IPackage* FPackage = nullptr;
    std::int32_t FKind = 0;
};

class TPackageFormatterProxyXML : public TPackageFormatterProxy {
public:
    using TPackageFormatterProxy::TPackageFormatterProxy;
    ~TPackageFormatterProxyXML() override;

    HRESULT Write() override;
    // Raises EQuilException "Package '%s' can't be loaded." when the file cannot be read or parsed.
    void Open() override;
    // Takes an object XML formatter (TFormatterTBaseXML) that holds the parsed file.
    void Attach(IUnknown* formatter) override;
    void ReleaseDocument() override;
    bool LoadScripts() override;
    bool LoadModelDefinitions() override;
    bool LoadObject(IQuilBase* item) override;

    bool HoldsDocument() const { return FFormatter != nullptr; }

private:
    // Reads every item of the type into the package, the document's last item first.
    void LoadItemsOfType(std::int32_t objectType);

    com::Ptr<TFormatterTBaseXML> FFormatter;
};

// Reads and writes binary package files through a binary package formatter that holds the file.
class TPackageFormatterProxyBIN : public TPackageFormatterProxy {
public:
    using TPackageFormatterProxy::TPackageFormatterProxy;
    ~TPackageFormatterProxyBIN() override;

    HRESULT Write() override;
    // Raises EQuilException "Package '%s' can't be loaded." when the file cannot be read.
    void Open() override;
    // Takes a binary package formatter (TFormatterBinaryPackage) that holds the file.
    void Attach(IUnknown* formatter) override;
    void ReleaseDocument() override;
    bool LoadScripts() override;
    bool LoadModelDefinitions() override;
    bool LoadObject(IQuilBase* item) override;

    bool HoldsDocument() const { return FFormatter != nullptr; }

private:
    com::Ptr<TFormatterBinaryPackage> FFormatter;
};

// The backup path of a package file: the extension becomes ".~" followed by the old extension
// without its point ("a/b.zxg" -> "a/b.~zxg").
QString PackageBackupPath(const QString& path, const QString& extension);
// Whether the file name has the binary package extension (".zbg", any case).
bool IsBinaryPackageFileName(const QString& fileName);
