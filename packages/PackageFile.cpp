#include "packages/PackageFile.h"

#include "core/BaseList.h"
#include "core/DateTools.h"
#include "core/QuilLog.h"
#include "model/FormatterTBaseXML.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ProtoTypeList.h"
#include "packages/persistence/PackageFormatterProxy.h"

#include <QDateTime>
#include <QFileInfo>

#include <map>

namespace {

std::map<std::int32_t, const TBaseClass*>& ItemClasses()
{
    static std::map<std::int32_t, const TBaseClass*> classes;
    return classes;
}

// The kinds a package file may hold; those without a registered class are left out while reading.
bool IsPackageItemKind(std::int32_t objectType)
{
    switch (objectType) {
    case PackageObjectType::PartialFormDef:
    case PackageObjectType::ExtQuilAOClassDef:
    case PackageObjectType::ScriptFolder:
    case PackageObjectType::Script:
    case PackageObjectType::TemplateLinks:
    case PackageObjectType::CustomEODef:
    case PackageObjectType::QuilAOExtension:
    case PackageObjectType::DefaultValuesContainer:
    case PackageObjectType::AvailableOTPs:
    case PackageObjectType::Macro:
    case PackageObjectType::Template:
    case PackageObjectType::DatabaseType:
    case PackageObjectType::HTMLLayout:
    case PackageObjectType::SubDictionary:
    case PackageObjectType::KeyWord:
    case PackageObjectType::DictionarySettings:
    case PackageObjectType::PhysicalModelDef:
    case PackageObjectType::MetamodelDef:
    case PackageObjectType::LogicalModelDef:
        return true;
    default:
        return false;
    }
}

QString DateTimeText(double value)
{
    return DateTimeToQDateTime(value).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

} // namespace

void RegisterPackageItemClass(std::int32_t objectType, const TBaseClass* itemClass)
{
    ItemClasses()[objectType] = itemClass;
}

void UnregisterPackageItemClass(std::int32_t objectType)
{
    ItemClasses().erase(objectType);
}

const TBaseClass* FindPackageItemClass(std::int32_t objectType)
{
    const auto found = ItemClasses().find(objectType);
    return found == ItemClasses().end() ? nullptr : found->second;
}

double FileTimestamp(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return 0;
    return QDateTimeToDateTime(info.lastModified());
}

void* TPackageFile::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageFile>(this, iid)) return p;
    return TPackage::GetInterface(iid);
}

void TPackageFile::SetFolder(const QString& folder)
{
    QString value = folder;
    while (value.size() > 1 && (value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))))
        value.chop(1);
    FFolder = value;
}

QString TPackageFile::FilePath()
{
    QString folder = FFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString name = FFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty()) return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void TPackageFile::IncrementVersion()
{
    if (!FAutoIncrementVersion) return;
    const int dot = FVersion.indexOf(QLatin1Char('.'));
    if (dot < 0) return;
    bool majorOk = false;
    bool minorOk = false;
    const int major = FVersion.left(dot).toInt(&majorOk);
    const int minor = FVersion.mid(dot + 1).toInt(&minorOk);
    if (!majorOk || !minorOk) return;
    FVersion = QString::number(major) + QLatin1Char('.') + QString::number(minor + 1);
}

void TPackageFile::SetFormatter(IUnknown* formatter)
{
    if (!FFormatterProxy) {
        if (com::Query<IFormatterBinaryPackage>(formatter) || IsBinaryPackageFileName(FFileName))
            FFormatterProxy = Create<TPackageFormatterProxyBIN>(static_cast<IPackage*>(this));
        else
            FFormatterProxy = Create<TPackageFormatterProxyXML>(static_cast<IPackage*>(this));
    }
    FFormatterProxy->Attach(formatter);
}

void TPackageFile::ReleaseSource()
{
    if (FFormatterProxy) FFormatterProxy->ReleaseDocument();
}

HRESULT TPackageFile::SaveAsBinary()
{
    return SaveConverted(true);
}

HRESULT TPackageFile::SaveAsXml()
{
    return SaveConverted(false);
}

HRESULT TPackageFile::SaveConverted(bool binary)
{
    // The proxy of the file as it is now reads the rest of the package; one of the new format
    // writes it.
    const com::Ptr<IPackageFormatterProxy> kept = FFormatterProxy;
    com::Ptr<IPackageFormatterProxy> writer;
    if (binary)
        writer = Create<TPackageFormatterProxyBIN>(static_cast<IPackage*>(this));
    else
        writer = Create<TPackageFormatterProxyXML>(static_cast<IPackage*>(this));
    writer->SetKind(IsBinaryPackageFileName(FFileName) ? 2 : 1);
    FFormatterProxy = writer;
    // The file changes even when the package did not.
    const bool wasModified = IsModified();
    MarkPackageModified();
    HRESULT result = PackageSaveResult::Failed;
    try {
        result = writer->Save();
    } catch (...) {
        writer->DetachPackage();
        FFormatterProxy = kept;
        if (!wasModified) ClearModified();
        throw;
    }
    writer->DetachPackage();
    if (result != PackageSaveResult::Saved && !wasModified) ClearModified();
    // A converted package is read from its new file by a proxy of its kind.
    FFormatterProxy = result == PackageSaveResult::Saved ? nullptr : kept;
    return result;
}

HRESULT TPackageFile::Save()
{
    if (!FFormatterProxy) {
        if (IsBinaryPackageFileName(FFileName))
            FFormatterProxy = Create<TPackageFormatterProxyBIN>(static_cast<IPackage*>(this));
        else
            FFormatterProxy = Create<TPackageFormatterProxyXML>(static_cast<IPackage*>(this));
    }
    const com::Ptr<IPackageFormatterProxy> proxy = FFormatterProxy;
    return proxy->Save();
}

void TPackageFile::RefreshFileState()
{
    const QString path = FilePath();
    FFileReadOnly = IsFileReadOnly(path);
    FTimestamp = FileTimestamp(path);
}

bool TPackageFile::RefreshReadOnly()
{
    const QString path = FilePath();
    const bool readOnly = IsFileReadOnly(path);
    if (readOnly == static_cast<bool>(FFileReadOnly)) return false;
    if (readOnly) {
        FFileReadOnly = 1;
        return true;
    }
    const double fileTime = FileTimestamp(path);
    if (fileTime != FTimestamp) {
        GlobalLog->AddMessage(
            QStringLiteral("Package %1 can't be unlocked, actual package is apparently newer.")
                .arg(GetName()),
            QStringLiteral("Timestamp of package doesn't agree (\"%1\" <> \"%2\")")
                .arg(DateTimeText(FTimestamp), DateTimeText(fileTime)),
            PackageLogCategory, kLogInformation, 0, false);
        return false;
    }
    FFileReadOnly = 0;
    return true;
}

com::Ptr<IQuilBase> TPackageFile::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType == PackageObjectType::ModelDef || objectType == PackageObjectType::DatabaseDef)
        return nullptr;
    if (const TBaseClass* itemClass = FindPackageItemClass(objectType))
        return CreateObjectOfClass(*itemClass, temp, init, factoryName);
    const auto manager = Manager();
    const auto prototypes = manager ? com::Query<IProtoTypeListS>(manager->GetPrototypes()) : nullptr;
    if (const TModelDefClass* prototype = prototypes ? prototypes->FindClass(objectType) : nullptr;
        prototype && prototype->Class) {
        if (FLoadState == 2) return CreateObjectOfClass(*prototype->Class, temp, init, factoryName);
        // A later stage fills the object that state 2 made.
        for (int i = FObjects->GetCount() - 1; i >= 0; --i) {
            const auto object = com::Query<IQuilBase>(FObjects->Get(i));
            const auto serializable = com::Query<IQuilBaseSerializable>(object);
            if (object && object->GetObjectType() == objectType &&
                (factoryName.isEmpty() || serializable->GetScriptClassNameA() == factoryName))
                return object;
        }
        ThrowInvalidObjectType(objectType);
    }
    if (IsPackageItemKind(objectType)) return CreateSkippedItem(objectType, temp);
    ThrowInvalidObjectType(objectType);
}
