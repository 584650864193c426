#pragma once
// Binary package files (.zbg): a binary model file whose root is the package. The package manager
// reads the root (its header data) and keeps the formatter; the package's later stages and its items
// are read from the same buffer on demand. While reading, the formatter records where the package
// items lie, by object type and GUID:
//
//     const auto formatter = Create<TFormatterBinaryPackage>();
//     formatter->LoadFile(path);                           // the whole file into the buffer
//     const auto package = formatter->Deserialize(manager); // the package, filed in the manager
//     formatter->LoadContents();                           // index Scripts, ScriptFolders, ...
//     formatter->LoadObject(script);                       // one item from its recorded position
//
// The file is outside input: every walk checks lengths against the bytes left, keeps list walks
// inside their record and raises EQuilFormatterBinaryException for anything damaged. Every
// operation that reads an item goes back to the position it started from.

#include "model/persistence/FormatterBinary.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct IQuilBase;

struct IFormatterBinaryPackage : virtual IFormatterBinaryFile {
    ZMR_INTERFACE("{2F6B9D14-8C3E-4A57-B0D1-6E92A4C7F385}")
    // The database type, then the model definition, each read as a child of owner when its position
    // is known.
    virtual void LoadDefinitions(IQuilBaseSerializable* owner) = 0;
    // LoadContents, then every indexed script, script folder and macro as a child of owner.
    virtual void LoadAll(IQuilBaseSerializable* owner) = 0;
    // Indexes the package items; once per formatter.
    virtual void LoadContents() = 0;
    // The package: the whole file into it (the next load stage; references are left to the package
    // manager's consolidation). An item: its record, when indexed; false when not.
    virtual bool LoadObject(IQuilBaseSerializable* object) = 0;
};

struct TObjectTableGUID {
    GUID Id;
    // Of the object's marker 2 in the buffer.
    qsizetype Position = 0;
};

struct TObjectTableOT {
    std::int32_t ObjectType = 0;
    std::vector<std::unique_ptr<TObjectTableGUID>> Entries;
};

// The positions of the package items, per object type in order of first use, in file order.
class TObjectTable {
public:
    void Add(std::int32_t objectType, const GUID& id, qsizetype position);
    // Nil when the type or the GUID is not recorded.
    const TObjectTableGUID* Find(std::int32_t objectType, const GUID& id) const;
    // Nil when no entry of the type is recorded.
    const TObjectTableOT* FindType(std::int32_t objectType) const;
    void Clear() { FTypes.clear(); }
    int TypeCount() const { return static_cast<int>(FTypes.size()); }

private:
    std::vector<std::unique_ptr<TObjectTableOT>> FTypes;
};

class TFormatterBinaryPackage : public TFormatterBinaryFile, public virtual IFormatterBinaryPackage {
public:
    // application: what LoadFromFile reads the package into (the package manager).
    explicit TFormatterBinaryPackage(IUnknown* application = nullptr);

    // --- IFormatterBinaryPackage ---
    void LoadDefinitions(IQuilBaseSerializable* owner) override;
    void LoadAll(IQuilBaseSerializable* owner) override;
    void LoadContents() override;
    bool LoadObject(IQuilBaseSerializable* object) override;

    // Remembers the file (the version prompt names it) and reads it into the buffer; false when it
    // cannot be read.
    bool LoadFile(const QString& fileName);
    // Reads the file unless the buffer holds one already, then the package into the application.
    com::Ptr<IQuilBaseSerializable> LoadFromFile(const QString& fileName) override;
    QString GetFileName() override { return FPackageFileName; }
    QString SourceName() const override { return FPackageFileName; }

    // A package owner is read into; any other owner (the package manager) gets a new package.
    com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable* owner) override;
    // The whole file into the package, its header version asked about once per formatter.
    com::Ptr<IQuilBaseSerializable> DeserializeInto(IQuilBaseSerializable* object) override;
    void Reset() override;

    const TObjectTable& ObjectTable() const { return FObjectTable; }
    qsizetype ModelDefPosition() const { return FModelDefPosition; }
    qsizetype DatabaseTypePosition() const { return FDatabaseTypePosition; }
    qsizetype RootPropertiesPosition() const { return FRootPropertiesPosition; }
    bool ContentsIndexed() const { return FContentsIndexed; }

    // --- the steps of the binary reader this format changes ---
    void WriteHeaderValues(IQuilBaseSerializable* root) override;
    void SkipProperty() override;
    void BeforeLoadRoot(IQuilBaseSerializable* root) override;
    com::Ptr<IQuilBaseSerializable> CreateRoot(IUnknown* owner) override;
    com::Ptr<IQuilBaseSerializable> CreateChild(IQuilBaseSerializable* owner, std::int32_t objectType,
                                                const QByteArray& className, bool& fileIt) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The package read from the buffer's start as a new child of the package manager.
    com::Ptr<IQuilBaseSerializable> DeserializePackage(IQuilBaseSerializable* owner);
    // Up to the root's "ClassName": the header (its version asked about once per formatter).
    void ReadRootStart();
    void IndexDefinitionObjects();
    void FindRootProperties();
    void IndexList(const QByteArray& name);
    // The name of the next property record of an object, its special sections read and dropped;
    // false at the object's marker 1.
    bool NextPropertyName(QByteArray& name);
    // Walks the rest of an object record up to its marker 1; with stopAtId it stops after the "Id".
    GUID ScanObjectId(bool stopAtId);
    // Reads the object at the position as a child of owner; the position is restored afterwards.
    void ReadObjectAt(qsizetype position, IQuilBaseSerializable* owner);
    void ReadObjectInto(IQuilBaseSerializable* object);
    // Whether the name record that ends at the current position is "Objects".
    bool JustReadObjectsName() const;

    TObjectTable FObjectTable;
    qsizetype FModelDefPosition = 0;
    qsizetype FDatabaseTypePosition = 0;
    qsizetype FRootPropertiesPosition = 0;
    bool FContentsIndexed = false;
    bool FVersionChecked = false;
    QString FPackageFileName;
    // Not counted: the package manager outlives its formatters.
    IUnknown* FOwner = nullptr;
};
