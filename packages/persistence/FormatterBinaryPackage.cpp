#include "packages/persistence/FormatterBinaryPackage.h"

#include "model/Base.h"
#include "model/QuilSerializer.h"
#include "model/persistence/BinarySections.h"
#include "packages/PackageIntf.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

#include <QFile>

#include <limits>

namespace {

constexpr std::int32_t kIntegerLength = 5;
const QString kLoadObjectPositionError = QStringLiteral("Error during LoadObjectPosition Method.");

bool IsModelDefinitionType(std::int32_t objectType)
{
    return objectType == PackageObjectType::PhysicalModelDef ||
           objectType == PackageObjectType::MetamodelDef || objectType == PackageObjectType::LogicalModelDef;
}

bool IsIndexedList(const QByteArray& name)
{
    static const char* const kLists[] = {"Scripts", "ScriptFolders", "Macros", "ExtQuilAOClassDefs",
                                         "SubDictionaries"};
    for (const char* list : kLists)
        if (name == list) return true;
    return false;
}

void ReleaseObjectTree(IUnknown* object)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->ReleaseTree();
}

// Puts the read position back when the scope ends, however it ends.
class TPositionKeeper {
public:
    explicit TPositionKeeper(qsizetype& position) : FPosition(position), FSaved(position) {}
    ~TPositionKeeper() { FPosition = FSaved; }
    TPositionKeeper(const TPositionKeeper&) = delete;
    TPositionKeeper& operator=(const TPositionKeeper&) = delete;

private:
    qsizetype& FPosition;
    qsizetype FSaved;
};

} // namespace

// ---- the object table -----------------------------------------------------------------------------

void TObjectTable::Add(std::int32_t objectType, const GUID& id, qsizetype position)
{
    TObjectTableOT* typeEntry = nullptr;
    for (const auto& entry : FTypes)
        if (entry->ObjectType == objectType) typeEntry = entry.get();
    if (!typeEntry) {
        FTypes.push_back(std::make_unique<TObjectTableOT>());
        typeEntry = FTypes.back().get();
        typeEntry->ObjectType = objectType;
    }
    auto item = std::make_unique<TObjectTableGUID>();
    item->Id = id;
    item->Position = position;
    typeEntry->Entries.push_back(std::move(item));
}

const TObjectTableOT* TObjectTable::FindType(std::int32_t objectType) const
{
    for (const auto& entry : FTypes)
        if (entry->ObjectType == objectType) return entry.get();
    return nullptr;
}

const TObjectTableGUID* TObjectTable::Find(std::int32_t objectType, const GUID& id) const
{
    const TObjectTableOT* typeEntry = FindType(objectType);
    if (!typeEntry) return nullptr;
    for (const auto& item : typeEntry->Entries)
        if (item->Id == id) return item.get();
    return nullptr;
}

// ---- the formatter --------------------------------------------------------------------------------

TFormatterBinaryPackage::TFormatterBinaryPackage(IUnknown* application)
    : TFormatterBinaryFile(application), FOwner(application)
{
}

void* TFormatterBinaryPackage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IFormatterBinaryPackage>(this, iid)) return p;
    return TFormatterBinaryFile::GetInterface(iid);
}

void TFormatterBinaryPackage::Reset()
{
    TFormatterBinaryFile::Reset();
    FObjectTable.Clear();
    FModelDefPosition = 0;
    FDatabaseTypePosition = 0;
    FRootPropertiesPosition = 0;
    FContentsIndexed = false;
    FVersionChecked = false;
}

bool TFormatterBinaryPackage::LoadFile(const QString& fileName)
{
    FPackageFileName = fileName;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    SetBuffer(file.readAll());
    return file.error() == QFileDevice::NoError;
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::LoadFromFile(const QString& fileName)
{
    FPackageFileName = fileName;
    if (FBuffer.isEmpty() && !LoadFile(fileName))
        Fail(QStringLiteral("The file \"%1\" cannot be read.").arg(fileName));
    const auto owner = com::Query<IQuilBaseSerializable>(FOwner);
    if (!owner) throw EQuilFormatterException(QByteArray("An owner must be given to load an object."));
    return Deserialize(owner.get());
}

// ---- writing ----------------------------------------------------------------------------------------

void TFormatterBinaryPackage::WriteHeaderValues(IQuilBaseSerializable* root)
{
    WriteValueHead("ObjectType", kIntegerLength);
    WriteInt32(root->GetObjectType());
    const QByteArray className = root->GetScriptClassNameA();
    if (className.size() > std::numeric_limits<std::int32_t>::max() - 5)
        throw EQuilInternalException(QStringLiteral("A value is too long for a binary package file."));
    WriteValueHead("ClassName", static_cast<std::int32_t>(className.size() + 5));
    WriteStr(className);
}

// ---- reading the root -------------------------------------------------------------------------------

void TFormatterBinaryPackage::ReadRootStart()
{
    FPosition = 0;
    FInternalVersion.clear();
    const std::uint8_t first = ReadByte();
    if (first == cbfObject) return;
    if (first != cbfHeaderBegin) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(first));
    if (!FVersionChecked) {
        ReadHeader();
        FVersionChecked = true;
        return;
    }
    // Each stage reads the file again; the version was accepted on the first read.
    ReadInt32();
    FInternalVersion = ReadStr();
    ReadWStr();
    for (const std::uint8_t expected : {cbfHeaderEnd, cbfObject}) {
        const std::uint8_t marker = ReadByte();
        if (marker != expected) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
    }
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::Deserialize(IQuilBaseSerializable* owner)
{
    if (!owner) throw EQuilFormatterException(QByteArray("An owner must be given to load an object."));
    if (owner->GetObjectType() == PackageObjectType::Package) return DeserializeInto(owner);
    return DeserializePackage(owner);
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::DeserializeInto(IQuilBaseSerializable* object)
{
    if (!object) throw EQuilFormatterException(QByteArray("An object must be given to load into."));
    FObjectDepth = 0;
    FSectionDepth = 0;
    ReadRootStart();
    ReadHeaderInteger("ObjectType");
    ReadHeaderStr("ClassName");
    ReadRootTree(object);
    return com::Ptr<IQuilBaseSerializable>(object);
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::DeserializePackage(IQuilBaseSerializable* owner)
{
    FObjectDepth = 0;
    FSectionDepth = 0;
    ReadRootStart();
    const auto root = CreateRoot(owner);
    try {
        BeforeLoadRoot(root.get());
        ReadProperties(root.get());
        // Filed once its id is read, so that the manager can refuse a second package of that id.
        owner->AddLoadedChild(root.get());
    } catch (...) {
        ReleaseObjectTree(root.get());
        throw;
    }
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(root)) {
        extended->AfterLoad();
        extended->ConsolidateReferences();
        extended->AfterLoadOwned();
    }
    return root;
}

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::CreateRoot(IUnknown* owner)
{
    const std::int32_t objectType = ReadHeaderInteger("ObjectType");
    const QByteArray className = ReadHeaderStr("ClassName");
    if (objectType != PackageObjectType::Package)
        Fail(QStringLiteral("The root of a package file has the object type %1 instead of %2.")
                 .arg(objectType)
                 .arg(PackageObjectType::Package));
    const auto manager = com::Query<IQuilBaseSerializable>(owner);
    if (!manager) throw EQuilFormatterException(QByteArray("An owner must be given to load an object."));
    auto package = manager->CreateObjectForLoading(objectType, className);
    if (!package) Fail(QStringLiteral("A package (\"%1\") cannot be created.").arg(rtl::FromAnsi(className)));
    return package;
}

void TFormatterBinaryPackage::BeforeLoadRoot(IQuilBaseSerializable* root)
{
    TFormatterBinaryFile::BeforeLoadRoot(root);
    FRootPropertiesPosition = FPosition;
}

bool TFormatterBinaryPackage::JustReadObjectsName() const
{
    // The property reader has just read the name as a length-prefixed text.
    static const QByteArray kName("Objects");
    const qsizetype at = FPosition - kName.size();
    if (at < 4) return false;
    if (FBuffer.mid(at, kName.size()) != kName) return false;
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(FBuffer[at - 4 + i])) << (8 * i);
    return length == static_cast<std::uint32_t>(kName.size());
}

void TFormatterBinaryPackage::SkipProperty()
{
    if (JustReadObjectsName()) IndexDefinitionObjects();
    TFormatterBinaryFile::SkipProperty();
}

void TFormatterBinaryPackage::IndexDefinitionObjects()
{
    const TPositionKeeper keep(FPosition);
    FModelDefPosition = 0;
    FDatabaseTypePosition = 0;
    const std::int32_t length = ReadLength();
    const qsizetype end = FPosition + length;
    if (length < 1 || ReadByte() != cbfListBegin) return;
    while (PeekByte() != cbfListEnd) {
        const qsizetype at = FPosition;
        if (at >= end) Fail(QStringLiteral("The list \"Objects\" runs past its record."));
        const std::uint8_t marker = ReadByte();
        if (marker != cbfObject) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
        const std::int32_t objectType = ReadHeaderInteger("ObjectType");
        if (IsModelDefinitionType(objectType)) FModelDefPosition = at;
        if (objectType == PackageObjectType::DatabaseType) FDatabaseTypePosition = at;
        ReadHeaderStr("ClassName");
        ScanObjectId(false);
    }
    ReadByte();
    if (FPosition != end) Fail(QStringLiteral("The list \"Objects\" does not end with its record."));
}

// ---- indexing the items -----------------------------------------------------------------------------

void TFormatterBinaryPackage::FindRootProperties()
{
    ReadRootStart();
    ReadHeaderInteger("ObjectType");
    ReadHeaderStr("ClassName");
    FRootPropertiesPosition = FPosition;
}

void TFormatterBinaryPackage::LoadContents()
{
    if (FContentsIndexed) return;
    const TPositionKeeper keep(FPosition);
    try {
        if (FRootPropertiesPosition == 0) FindRootProperties();
        FPosition = FRootPropertiesPosition;
        for (QByteArray name; NextPropertyName(name);) {
            if (IsIndexedList(name))
                IndexList(name);
            else
                SkipProperty();
        }
    } catch (...) {
        // A later call indexes from the start again.
        FObjectTable.Clear();
        throw;
    }
    FContentsIndexed = true;
}

void TFormatterBinaryPackage::IndexList(const QByteArray& name)
{
    const std::int32_t length = ReadLength();
    const qsizetype end = FPosition + length;
    if (length < 1 || ReadByte() != cbfListBegin) Fail(kLoadObjectPositionError);
    while (PeekByte() != cbfListEnd) {
        const qsizetype at = FPosition;
        if (at >= end) Fail(QStringLiteral("The list \"%1\" runs past its record.").arg(rtl::FromAnsi(name)));
        const std::uint8_t marker = ReadByte();
        if (marker != cbfObject) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
        const std::int32_t objectType = ReadHeaderInteger("ObjectType");
        ReadHeaderStr("ClassName");
        const GUID id = ScanObjectId(false);
        if (FPosition > end)
            Fail(QStringLiteral("The list \"%1\" runs past its record.").arg(rtl::FromAnsi(name)));
        FObjectTable.Add(objectType, id, at);
    }
    ReadByte();
    if (FPosition != end)
        Fail(QStringLiteral("The list \"%1\" does not end with its record.").arg(rtl::FromAnsi(name)));
}

bool TFormatterBinaryPackage::NextPropertyName(QByteArray& name)
{
    for (;;) {
        const std::uint8_t marker = ReadByte();
        if (marker == cbfStop) return false;
        if (marker == cbfSectionBegin) {
            std::unique_ptr<TSpecialSection> dropped;
            ReadSection(nullptr, dropped);
            continue;
        }
        if (marker != cbfProperty) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
        name = ReadStr();
        return true;
    }
}

GUID TFormatterBinaryPackage::ScanObjectId(bool stopAtId)
{
    GUID id = com::NullGuid;
    for (QByteArray name; NextPropertyName(name);) {
        const std::int32_t length = ReadLength();
        if (name != "Id") {
            SkipBytes(length);
            continue;
        }
        const qsizetype end = FPosition + length;
        if (length < 1 || ReadByte() != cbfValue)
            Fail(QStringLiteral("The \"Id\" of an object is not a value."));
        const QByteArray text = ReadStr();
        if (FPosition != end) Fail(QStringLiteral("The \"Id\" of an object does not fill its record."));
        if (!com::TryParseGuid(QString::fromLatin1(text), id))
            Fail(QStringLiteral("\"%1\" is not a GUID.").arg(QString::fromLatin1(text)));
        if (stopAtId) return id;
    }
    return id;
}

// ---- creating and reading the items -----------------------------------------------------------------

com::Ptr<IQuilBaseSerializable> TFormatterBinaryPackage::CreateChild(IQuilBaseSerializable* owner,
                                                                     std::int32_t objectType,
                                                                     const QByteArray& className,
                                                                     bool& fileIt)
{
    const auto partial = com::Query<IQuilBasePartiallySerializable>(owner);
    if (!partial || partial->IsCreatedOnLoad(objectType))
        return TFormatterBinaryFile::CreateChild(owner, objectType, className, fileIt);
    GUID id;
    {
        const TPositionKeeper keep(FPosition);
        id = ScanObjectId(true);
    }
    const auto existing = partial->FindChildForLoad(objectType, id, className);
    if (!existing) return TFormatterBinaryFile::CreateChild(owner, objectType, className, fileIt);
    fileIt = false;
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(existing)) extended->BeforeLoad();
    return existing;
}

void TFormatterBinaryPackage::ReadObjectAt(qsizetype position, IQuilBaseSerializable* owner)
{
    const TPositionKeeper keep(FPosition);
    FPosition = position;
    ReadObject(owner);
}

void TFormatterBinaryPackage::ReadObjectInto(IQuilBaseSerializable* object)
{
    const std::uint8_t marker = ReadByte();
    if (marker != cbfObject) Fail(QStringLiteral("Unexpected flag on input \"%1\".").arg(marker));
    ReadHeaderInteger("ObjectType");
    ReadHeaderStr("ClassName");
    const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
    if (extended) extended->BeforeLoad();
    ReadProperties(object);
    if (extended) extended->AfterLoad();
}

void TFormatterBinaryPackage::LoadDefinitions(IQuilBaseSerializable* owner)
{
    if (!owner) return;
    // Copies: reading may record positions again.
    const qsizetype databaseType = FDatabaseTypePosition;
    const qsizetype modelDef = FModelDefPosition;
    if (databaseType) ReadObjectAt(databaseType, owner);
    if (modelDef) ReadObjectAt(modelDef, owner);
}

void TFormatterBinaryPackage::LoadAll(IQuilBaseSerializable* owner)
{
    LoadContents();
    if (!owner) return;
    for (const std::int32_t objectType :
         {PackageObjectType::Script, PackageObjectType::ScriptFolder, PackageObjectType::Macro}) {
        const TObjectTableOT* entries = FObjectTable.FindType(objectType);
        if (!entries) continue;
        std::vector<qsizetype> positions;
        for (const auto& entry : entries->Entries)
            positions.push_back(entry->Position);
        for (const qsizetype position : positions)
            ReadObjectAt(position, owner);
    }
}

bool TFormatterBinaryPackage::LoadObject(IQuilBaseSerializable* object)
{
    if (!object) return false;
    if (object->GetObjectType() == PackageObjectType::Package) {
        // One stage of the package: the package manager consolidates once all are read.
        FObjectDepth = 0;
        FSectionDepth = 0;
        ReadRootStart();
        ReadHeaderInteger("ObjectType");
        ReadHeaderStr("ClassName");
        const auto extended = com::Query<IQuilBaseSerializableExtended>(object);
        BeforeLoadRoot(object);
        ReadProperties(object);
        if (extended) extended->AfterLoad();
        return true;
    }
    const auto base = com::Query<IQuilBase>(object);
    const TObjectTableGUID* entry =
        base ? FObjectTable.Find(object->GetObjectType(), base->GetId()) : nullptr;
    if (!entry) return false;
    const TPositionKeeper keep(FPosition);
    FPosition = entry->Position;
    ReadObjectInto(object);
    return true;
}
