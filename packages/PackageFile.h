#pragma once
// The package bound to one file on disk: the class the package manager creates for every package
// file it finds. It makes the items of the kinds it reads, follows the file's read-only attribute
// and saves through its formatter proxy.

#include "core/PathTools.h"
#include "packages/Package.h"

#include <cstdint>

struct TBaseClass;

// The classes that make package items of an object type while a package file is read. The item
// kinds register themselves at start-up; a kind without a class is left out of the package with a
// log entry (and such a package refuses to be saved, so that nothing is lost).
void RegisterPackageItemClass(std::int32_t objectType, const TBaseClass* itemClass);
void UnregisterPackageItemClass(std::int32_t objectType);
const TBaseClass* FindPackageItemClass(std::int32_t objectType);

class TPackageFile : public TPackage, public virtual IPackageFile {
public:
    using TPackage::TPackage;

    std::int64_t GetInstanceSize() override { return sizeof(TPackageFile); }

    // --- IPackageFile ---
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }
    QString GetFolder() override { return FFolder; }
    void SetFolder(const QString& folder) override;
    double GetTimestamp() override { return FTimestamp; }
    void SetTimestamp(double timestamp) override { FTimestamp = timestamp; }
    void IncrementVersion() override;
    void SetFormatter(IUnknown* formatter) override;
    void ReleaseSource() override;
    // The package written to a file of the other format beside its folder's name (".zbg" or ".zxg"),
    // which it is read from from then on; its old file goes. The first file replaced is kept as the
    // backup.
    HRESULT SaveAsBinary() override;
    HRESULT SaveAsXml() override;

    // --- TPackage ---
    HRESULT Save() override;
    void RefreshFileState() override;
    // Never makes a package writable whose file changed on disk since it was read.
    bool RefreshReadOnly() override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;

    // Folder + "/" + FileName.
    QString FilePath();

protected:
    void* GetInterface(const IID& iid) override;
    HRESULT SaveConverted(bool binary);

    QString FFileName;
    QString FFolder;
    double FTimestamp = 0;
};

// The modification time of a file as TDateTime; 0 when it does not exist.
double FileTimestamp(const QString& path);
