#include "packages/persistence/PackageFormatterProxy.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/FormatterTBaseXML.h"
#include "packages/PackageFile.h"

#include "platform/com/Guid.h"
#include "platform/rtl/SaveFile.h"

#include <libxml/tree.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

namespace {

// The items of a package document: the elements on its third level.
std::vector<xmlNodePtr> ItemElements(xmlDocPtr document)
{
    std::vector<xmlNodePtr> items;
    const xmlNodePtr root = document ? xmlDocGetRootElement(document) : nullptr;
    for (xmlNodePtr list = root ? root->children : nullptr; list; list = list->next) {
        if (list->type != XML_ELEMENT_NODE) continue;
        for (xmlNodePtr item = list->children; item; item = item->next)
            if (item->type == XML_ELEMENT_NODE) items.push_back(item);
    }
    return items;
}

QString ElementAttribute(xmlNodePtr element, const char* name)
{
    xmlChar* value = xmlGetProp(element, BAD_CAST name);
    const QString text = value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

bool HasObjectType(xmlNodePtr element, std::int32_t objectType)
{
    bool ok = false;
    return ElementAttribute(element, "ObjectType").trimmed().toInt(&ok) == objectType && ok;
}

// The text of the element's "Id" child, upper case; empty when it has none.
QString ElementId(xmlNodePtr element)
{
    for (xmlNodePtr child = element->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "Id"))
            return XmlElementText(child).trimmed().toUpper();
    return QString();
}

IQuilBaseSerializable* Serializable(IUnknown* object, com::Ptr<IQuilBaseSerializable>& holder)
{
    holder = com::Query<IQuilBaseSerializable>(object);
    if (!holder) throw rtl::EIntfCastError();
    return holder.get();
}

// An item read on demand is a whole tree of its own: like any read, it ends by resolving the
// references its tree holds (ids of objects elsewhere in the package manager) and the owned hooks.
bool FinishItemLoad(IQuilBaseSerializable* item)
{
    if (const auto extended = com::Query<IQuilBaseSerializableExtended>(item)) {
        extended->ConsolidateReferences();
        extended->AfterLoadOwned();
    }
    return true;
}

// Sets the package's Saving flag for the duration of a write.
class TSavingScope {
public:
    explicit TSavingScope(IPackage* package) : FPackage(package) { FPackage->SetSaving(true); }
    ~TSavingScope() { FPackage->SetSaving(false); }
    TSavingScope(const TSavingScope&) = delete;
    TSavingScope& operator=(const TSavingScope&) = delete;

private:
    IPackage* FPackage;
};

// Copies the file to the backup path through a temporary file, so that a failed copy leaves no
// half-written backup (which would then be kept for good).
void WriteBackup(const QString& path, const QString& backupPath)
{
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        throw rtl::Exception(
            QStringLiteral("The backup \"%1\" can't be written: %2").arg(backupPath, source.errorString()));
    const QByteArray bytes = source.readAll();
    QSaveFile backup(backupPath);
    if (!backup.open(QIODevice::WriteOnly) || backup.write(bytes) != bytes.size() || !CommitSaveFile(backup))
        throw rtl::Exception(
            QStringLiteral("The backup \"%1\" can't be written: %2").arg(backupPath, backup.errorString()));
}

// The path with its extension replaced by extension (without its point).
QString WithExtension(const QString& path, const QString& extension)
{
    const QString suffix = QFileInfo(path).suffix();
    return (suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1)) + QLatin1Char('.') +
           extension;
}

// Writes the package through write (which writes a whole file to the path it is given, through a
// temporary file) to its file in the format of extension. The first version overwritten is kept as
// the backup. A package whose file has the other format takes the new file and the old one goes, so
// that no two files carry the package; when the old file cannot go, neither does the new one stay.
template <class Write>
void WritePackageFile(IPackage* package, TPackageFile* file, const QString& extension, Write&& write)
{
    const TSavingScope saving(package);
    const QString version = package->GetVersion();
    file->IncrementVersion();
    try {
        const QString path = file->FilePath();
        const QString target = WithExtension(path, extension);
        for (const QString& written : {path, target})
            if (IsFileReadOnly(written))
                throw rtl::Exception(QStringLiteral("The file \"%1\" is read-only.").arg(written));
        const QString backupPath = PackageBackupPath(path, QFileInfo(path).suffix());
        if (QFileInfo::exists(path) && !QFileInfo::exists(backupPath)) WriteBackup(path, backupPath);
        if (!write(target))
            throw rtl::Exception(QStringLiteral("The file \"%1\" can't be written.").arg(target));
        if (target != path) {
            if (QFileInfo::exists(path) && !QFile::remove(path)) {
                QFile::remove(target);
                throw rtl::Exception(QStringLiteral("The file \"%1\" can't be replaced.").arg(path));
            }
            file->SetFileName(QFileInfo(target).fileName());
        }
        file->SetTimestamp(FileTimestamp(target));
    } catch (...) {
        // Nothing was written: the version the file holds stays the package's version.
        package->SetVersion(version);
        throw;
    }
    package->ClearModified();
}

void LoadOwnedItems(IPackage* package)
{
    const auto owned = package->AsObject()->GetOwnedLists();
    for (int l = 0; owned && l < owned->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(owned->Get(l));
        for (int i = 0; list && i < list->GetCount(); ++i)
            if (const auto item = com::Query<IPackageLoadableItem>(list->Get(i))) item->Load();
    }
}

} // namespace

QString PackageBackupPath(const QString& path, const QString& extension)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    QString ext = extension;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    return stem + QStringLiteral(".~") + ext;
}

bool IsBinaryPackageFileName(const QString& fileName)
{
    return fileName.endsWith(QLatin1String(".zbg"), Qt::CaseInsensitive);
}

// ---- the base ------------------------------------------------------------------------------------------

TPackageFormatterProxy::TPackageFormatterProxy(IPackage* package) : FPackage(package) {}

void* TPackageFormatterProxy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPackageFormatterProxy>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TPackageFile* TPackageFormatterProxy::PackageFile()
{
    return FPackage ? dynamic_cast<TPackageFile*>(FPackage->AsObject()) : nullptr;
}

TPackageFile* TPackageFormatterProxy::RequiredFile()
{
    TPackageFile* file = PackageFile();
    if (!file)
        throw EQuilException::CreateDetailed(QStringLiteral("Package '%1' has no file.").arg(PackageName()),
                                             QString(), PackageLogCategory, 4, 0);
    return file;
}

QString TPackageFormatterProxy::PackageName()
{
    return FPackage ? FPackage->GetName() : QString();
}

HRESULT TPackageFormatterProxy::Save()
{
    HRESULT result = PackageSaveResult::Failed;
    if (!FPackage || !FPackage->IsModified()) return result;
    const com::Ptr<IPackage> package(FPackage);
    const com::Ptr<IPackageFormatterProxy> self(this);
    if (package->IsReadOnly()) {
        GlobalLog->AddMessage(QStringLiteral("Package \"%1\" can't be saved because it's opened only to read")
                                  .arg(PackageName()),
                              QString(), PackageLogCategory, kLogWarning, 0, false);
        return PackageSaveResult::ReadOnly;
    }
    const auto internal = com::Query<_IPackage>(package);
    try {
        auto* object = dynamic_cast<TPackage*>(package->AsObject());
        if (object && object->HasSkippedItems())
            throw EQuilException::CreateDetailed(
                QStringLiteral("Package '%1' holds items that this version cannot read; writing it would "
                               "lose them.")
                    .arg(PackageName()),
                QString(), PackageLogCategory, 4, 0);
        if ((FKind == 1 || FKind == 2) && internal) {
            com::Ptr<IPackageFormatterProxy> reader;
            if (FKind == 1)
                reader = Create<TPackageFormatterProxyXML>(package.get());
            else
                reader = Create<TPackageFormatterProxyBIN>(package.get());
            internal->SetFormatterProxy(reader.get());
            try {
                package->LoadFully();
                LoadOwnedItems(package.get());
            } catch (...) {
                reader->DetachPackage();
                internal->SetFormatterProxy(this);
                throw;
            }
            reader->DetachPackage();
            internal->SetFormatterProxy(this);
        } else {
            package->LoadFully();
            LoadOwnedItems(package.get());
        }
        if (object) object->ConsolidateReadReferences();
        result = Write();
    } catch (const std::exception& e) {
        const auto* error = dynamic_cast<const rtl::Exception*>(&e);
        QString reason = error ? error->Message() : QString::fromUtf8(e.what());
        if (const auto* detailed = dynamic_cast<const EQuilException*>(&e);
            detailed && !detailed->Details.isEmpty())
            reason += QLatin1Char(' ') + detailed->Details;
        GlobalLog->AddMessage(QStringLiteral("Package '%1' can't be saved").arg(PackageName()), reason,
                              PackageLogCategory, kLogError, 0, false);
        result = PackageSaveResult::Failed;
    }
    if (internal && !internal->GetEnabled()) internal->RemoveDetails();
    return result;
}

// ---- XML -------------------------------------------------------------------------------------------------

TPackageFormatterProxyXML::~TPackageFormatterProxyXML() = default;

void TPackageFormatterProxyXML::Open()
{
    if (FFormatter) return;
    TPackageFile* file = RequiredFile();
    const QString path = file->FilePath();
    const auto formatter = Create<TFormatterTBaseXML>();
    QString reason;
    try {
        if (!formatter->LoadFromFile(path)) reason = QStringLiteral("The file could not be read.");
    } catch (const rtl::Exception& e) {
        reason = e.Message();
    }
    if (reason.isEmpty() && !xmlDocGetRootElement(formatter->GetDocument()))
        reason = QStringLiteral("The document is empty.");
    if (!reason.isEmpty())
        throw EQuilException::CreateDetailed(
            QStringLiteral("Package '%1' can't be loaded.").arg(file->GetFileName()), reason,
            PackageLogCategory, 4, 0);
    FFormatter = formatter;
}

void TPackageFormatterProxyXML::Attach(IUnknown* formatter)
{
    const auto xml = com::Query<IFormatterXML>(formatter);
    auto* object = xml ? dynamic_cast<TFormatterTBaseXML*>(xml.get()) : nullptr;
    if (!object) throw rtl::EIntfCastError();
    FFormatter = com::Ptr<TFormatterTBaseXML>(object);
}

void TPackageFormatterProxyXML::ReleaseDocument()
{
    FFormatter = nullptr;
}

void TPackageFormatterProxyXML::LoadItemsOfType(std::int32_t objectType)
{
    Open();
    const com::Ptr<TFormatterTBaseXML> formatter = FFormatter;
    com::Ptr<IQuilBaseSerializable> owner;
    Serializable(FPackage, owner);
    // Document order: the package's lists take items at their ends, so a save writes them back as read.
    for (xmlNodePtr element : ItemElements(formatter->GetDocument()))
        if (HasObjectType(element, objectType)) formatter->ReadRootObject(owner.get(), element);
}

bool TPackageFormatterProxyXML::LoadScripts()
{
    for (const std::int32_t type :
         {PackageObjectType::Script, PackageObjectType::ScriptFolder, PackageObjectType::Macro})
        LoadItemsOfType(type);
    return true;
}

bool TPackageFormatterProxyXML::LoadModelDefinitions()
{
    for (const std::int32_t type : {PackageObjectType::DatabaseType, PackageObjectType::PhysicalModelDef,
                                    PackageObjectType::MetamodelDef, PackageObjectType::LogicalModelDef})
        LoadItemsOfType(type);
    return true;
}

bool TPackageFormatterProxyXML::LoadObject(IQuilBase* item)
{
    if (!item) return false;
    Open();
    const com::Ptr<TFormatterTBaseXML> formatter = FFormatter;
    com::Ptr<IQuilBaseSerializable> target;
    Serializable(item, target);
    const std::int32_t objectType = item->GetObjectType();
    if (objectType == PackageObjectType::Package) {
        formatter->ReadObjectInto(target.get(), xmlDocGetRootElement(formatter->GetDocument()));
        return true;
    }
    const QString id = com::GuidToString(item->GetId());
    for (xmlNodePtr element : ItemElements(formatter->GetDocument()))
        if (HasObjectType(element, objectType) && ElementId(element) == id) {
            formatter->ReadObjectInto(target.get(), element);
            return FinishItemLoad(target.get());
        }
    return false;
}

HRESULT TPackageFormatterProxyXML::Write()
{
    WritePackageFile(FPackage, RequiredFile(), QStringLiteral("zxg"), [this](const QString& target) {
        const auto formatter = Create<TFormatterTBaseXML>();
        com::Ptr<IQuilBaseSerializable> source;
        formatter->Serialize(Serializable(FPackage, source));
        return formatter->SaveToFile(target);
    });
    return PackageSaveResult::Saved;
}

// ---- binary ----------------------------------------------------------------------------------------------

TPackageFormatterProxyBIN::~TPackageFormatterProxyBIN() = default;

void TPackageFormatterProxyBIN::Open()
{
    if (FFormatter) return;
    TPackageFile* file = RequiredFile();
    const QString path = file->FilePath();
    const auto formatter = Create<TFormatterBinaryPackage>();
    if (!formatter->LoadFile(path))
        throw EQuilException::CreateDetailed(
            QStringLiteral("Package '%1' can't be loaded.").arg(file->GetFileName()),
            QStringLiteral("The file could not be read."), PackageLogCategory, 4, 0);
    FFormatter = formatter;
}

void TPackageFormatterProxyBIN::Attach(IUnknown* formatter)
{
    const auto binary = com::Query<IFormatterBinaryPackage>(formatter);
    auto* object = binary ? dynamic_cast<TFormatterBinaryPackage*>(binary.get()) : nullptr;
    if (!object) throw rtl::EIntfCastError();
    FFormatter = com::Ptr<TFormatterBinaryPackage>(object);
}

void TPackageFormatterProxyBIN::ReleaseDocument()
{
    FFormatter = nullptr;
}

bool TPackageFormatterProxyBIN::LoadScripts()
{
    Open();
    const com::Ptr<TFormatterBinaryPackage> formatter = FFormatter;
    com::Ptr<IQuilBaseSerializable> owner;
    formatter->LoadAll(Serializable(FPackage, owner));
    return true;
}

bool TPackageFormatterProxyBIN::LoadModelDefinitions()
{
    Open();
    const com::Ptr<TFormatterBinaryPackage> formatter = FFormatter;
    // The walk of the contents also finds the definitions when the first read did not.
    formatter->LoadContents();
    com::Ptr<IQuilBaseSerializable> owner;
    formatter->LoadDefinitions(Serializable(FPackage, owner));
    return true;
}

bool TPackageFormatterProxyBIN::LoadObject(IQuilBase* item)
{
    if (!item) return false;
    Open();
    const com::Ptr<TFormatterBinaryPackage> formatter = FFormatter;
    com::Ptr<IQuilBaseSerializable> target;
    Serializable(item, target);
    if (item->GetObjectType() == PackageObjectType::Package) return formatter->LoadObject(target.get());
    formatter->LoadContents();
    return formatter->LoadObject(target.get()) && FinishItemLoad(target.get());
}

HRESULT TPackageFormatterProxyBIN::Write()
{
    WritePackageFile(FPackage, RequiredFile(), QStringLiteral("zbg"), [this](const QString& target) {
        const auto formatter = Create<TFormatterBinaryPackage>();
        com::Ptr<IQuilBaseSerializable> source;
        return formatter->SaveToFile(Serializable(FPackage, source), target);
    });
    // The positions held belong to the old file; the next read takes the new one.
    FFormatter = nullptr;
    return PackageSaveResult::Saved;
}
