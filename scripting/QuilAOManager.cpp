#include "scripting/QuilAOManager.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/SaveFile.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"

#include <QDir>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStandardPaths>

#include <iterator>
#include <typeinfo>
#include <unistd.h>
#include <vector>

EQuilAOClassMismatch::EQuilAOClassMismatch(const QString& key, const QString& details)
    : EQuilException(QStringLiteral("The class \"%1\" belongs to objects of another kind.").arg(key), details,
                     1002, 6, 0),
      Key(key)
{
}

namespace {

// Whether the members registered by the factory class named factoryClassName act on objects of
// ownClass: it is that class or one it descends from.
bool FactoryClassFits(const TQuilAOFactoryClass* ownClass, const QString& factoryClassName)
{
    for (const TQuilAOFactoryClass* cls = ownClass; cls; cls = cls->ClassParent())
        if (cls->ClassName() == factoryClassName) return true;
    return false;
}

} // namespace

TQuilAOManager* GlobalQuilAOManager = nullptr;

TQuilAOManager& CreateGlobalQuilAOManager()
{
    static QMutex creation;
    QMutexLocker lock(&creation);
    if (!GlobalQuilAOManager) GlobalQuilAOManager = new TQuilAOManager();
    return *GlobalQuilAOManager;
}

TQuilAOManager::TQuilAOManager()
    : FClassDefs(new TQuilAOClassDefList()), FCreatorThreadId(static_cast<std::int32_t>(::gettid()))
{
}

TQuilAOManager::~TQuilAOManager()
{
    // Break every class definition's cycles before the list lets them go.
    std::vector<com::Ptr<IAbstractQuilAOClassDef>> classDefs;
    for (int bucket = 0; bucket < FClassDefs->GetBucketCount(); ++bucket) {
        com::Ptr<IInterfaceList> items = FClassDefs->GetBucket(bucket);
        for (int i = 0; items && i < items->GetCount(); ++i)
            if (com::Ptr<IAbstractQuilAOClassDef> classDef =
                    com::Query<IAbstractQuilAOClassDef>(items->Get(i)))
                classDefs.push_back(classDef);
    }
    for (const com::Ptr<IAbstractQuilAOClassDef>& classDef : classDefs)
        classDef->ReleaseReferences();
}

com::Ptr<IQuilAOClassDef> TQuilAOManager::FindClassDef(const QString& key)
{
    return com::Query<IQuilAOClassDef>(FClassDefs->FindByName(rtl::ToAnsi(key)));
}

com::Ptr<IQuilAOClassDef> TQuilAOManager::GetClassDefForObject(TQuilAO* object, const QString& key)
{
    QMutexLocker lock(&FLock);
    if (com::Ptr<IQuilAOClassDef> existing = FindClassDef(key)) {
        const com::Ptr<IQuilAOFactory> factory = existing->GetFactory();
        const QString factoryClassName = factory ? factory->GetClassName() : QString();
        if (FactoryClassFits(object->GetQuilAOFactoryClass(), factoryClassName)) {
            existing->IncUseCount();
            return existing;
        }
        // The key is this object's own class name, taken by an object of another kind that borrowed
        // it (from a damaged file, say): the borrower keeps its class definition unfiled and the
        // key's own kind gets a new one.
        if (QString::compare(object->GetDefaultClassName(), key, Qt::CaseInsensitive) != 0)
            throw EQuilAOClassMismatch(key,
                                       QStringLiteral("Its members are those of %1; the object of class %2 "
                                                      "cannot take them.")
                                           .arg(factoryClassName, object->ClassName()));
        int bucket = -1;
        const int index = FClassDefs->FindIndex(existing->GetNameA(), bucket);
        if (index >= 0) FClassDefs->DeleteFromBucket(bucket, index);
        QMutexLocker typesLock(&FObjectTypesLock);
        for (auto it = FObjectTypes.begin(); it != FObjectTypes.end();)
            it = QString::compare(it->second->GetName(), key, Qt::CaseInsensitive) == 0
                     ? FObjectTypes.erase(it)
                     : std::next(it);
    }
    if (!object->GetQuilAOFactoryClass())
        throw EQuilException(QStringLiteral("QuilAO doesn't return Factory class"),
                             QStringLiteral("Error - QuilAO ") + object->ClassName() +
                                 QStringLiteral(" doesn't return or return false Factory class!\r\n"
                                                "(Incorrect implementation of GetQuilAOFactoryClass)"),
                             1002, 6, 0);
    com::Ptr<IQuilAOClassDef> classDef = object->CreateClassDef(key);
    FClassDefs->Add(static_cast<IUnknown*>(classDef.get()));
    try {
        classDef->RegisterMembers();
    } catch (...) {
        // A half-registered class must not serve the next object of the key.
        RemoveClassDef(classDef.get());
        throw;
    }
    object->SetCreatedClassDef(true);
    if (classDef->IsObjectTypeClass()) {
        QMutexLocker typesLock(&FObjectTypesLock);
        const std::int32_t objectType = classDef->GetObjectType();
        if (FObjectTypes.find(objectType) == FObjectTypes.end())
            FObjectTypes.emplace(objectType,
                                 com::Ptr<IOTNameCaptionItem>(new TOTNameCaptionItem(
                                     objectType, key, classDef->GetFactoryName(), &typeid(*object))));
    }
    return classDef;
}

void TQuilAOManager::RenameClassDef(IQuilAOClassDef* classDef, const QString& newName)
{
    const auto named = com::Query<INamedObject>(classDef);
    if (!named) return;
    QMutexLocker lock(&FLock);
    int bucket = -1;
    const int index = FClassDefs->FindIndex(classDef->GetNameA(), bucket);
    const bool filed = index >= 0 && com::Identity(FClassDefs->GetBucket(bucket)->Get(index).get()) ==
                                         com::Identity(classDef);
    // Held while it is out of the list.
    const com::Ptr<IQuilAOClassDef> keep(classDef);
    if (filed) FClassDefs->DeleteFromBucket(bucket, index);
    named->SetName(newName);
    if (filed) FClassDefs->Add(static_cast<IUnknown*>(classDef));
}

void TQuilAOManager::RemoveClassDef(IQuilAOClassDef* classDef)
{
    int bucket = -1;
    const QByteArray key = classDef->GetNameA();
    const int index = FClassDefs->FindIndex(key, bucket);
    com::Ptr<IUnknown> filed = index < 0 ? nullptr : FClassDefs->GetBucket(bucket)->Get(index);
    if (com::Identity(filed.get()) != com::Identity(classDef)) {
        // Unfiled (borrowed, see GetClassDefForObject): its last instance went.
        classDef->ReleaseReferences();
        return;
    }
    // Out of the list first: breaking the cycles can release objects whose own class definitions
    // leave the same bucket meanwhile.
    FClassDefs->DeleteFromBucket(bucket, index);
    classDef->ReleaseReferences();
}

void TQuilAOManager::ReleaseClassDefForObject(TQuilAO* object)
{
    QMutexLocker lock(&FLock);
    com::Ptr<IQuilAOClassDef> classDef = object->GetClassDef();
    if (!classDef || classDef->GetInstanceCount() != 0) return;
    RemoveClassDef(classDef.get());
}

com::Ptr<IQuilAOClassDef> TQuilAOManager::FindClassDefByFactory(IQuilAOFactory* factory)
{
    return factory ? FindClassDef(factory->GetClassDefKey()) : nullptr;
}

bool TQuilAOManager::MemberAcceptsCall(IQuilAOMember* member, std::uint16_t invokeFlags,
                                       const DISPPARAMS* args)
{
    const std::int32_t kind = member->GetKind();
    if ((invokeFlags & (DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT)) && QuilAOMemberKind::IsProperty(kind))
        return true;
    if (!(invokeFlags & DISPATCH_METHOD) || !QuilAOMemberKind::IsInvokable(kind)) return false;
    const com::Ptr<IQuilAOInvokeMember> invokable = com::Query<IQuilAOInvokeMember>(member);
    if (!invokable) return false;
    const com::Ptr<IQuilAOParamDefList> params = invokable->GetParams();
    // The argument types are read from the block itself, so no count can overrun a list of them.
    const int argCount = args ? static_cast<int>(args->cArgs) : 0;
    if (params->GetCount() != argCount) return false;
    if (argCount > 0 && !args->rgvarg) return false;
    for (int i = 0; i < argCount; ++i)
        if (!params->GetParam(i)->AcceptsVarType(args->rgvarg[argCount - 1 - i].vt)) return false;
    return true;
}

int TQuilAOManager::FindMemberId(IAbstractQuilAOClassDef* classDef, const QString& name, int skip,
                                 bool checkCall, std::uint16_t invokeFlags, const DISPPARAMS* args)
{
    if (!classDef) return -1;
    com::Ptr<IMemberList> members = classDef->GetMemberList();
    if (!members) return -1;
    // The member list keeps the ids of each name it was asked for.
    int found = -1;
    for (const int i : members->MemberIdsOfName(name)) {
        const com::Ptr<IQuilAOMember> member = members->GetMember(i);
        if (!member) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        found = -2;
        if (!checkCall || MemberAcceptsCall(member.get(), invokeFlags, args)) return i;
    }
    return found;
}

int TQuilAOManager::FindMemberIdByName(TQuilAO* object, const QString& name, int skip)
{
    // The object's own class definition, without looking its key up again.
    if (const com::Ptr<IQuilAOClassDef> classDef = object->GetClassDef())
        return FindMemberId(classDef.get(), name, skip, false, 0, nullptr);
    return FindMemberIdByKey(object->GetScriptClassName(), name, skip, false, 0, nullptr);
}

int TQuilAOManager::FindMemberIdByKey(const QString& key, const QString& name, int skip, bool checkCall,
                                      std::uint16_t invokeFlags, const DISPPARAMS* args)
{
    com::Ptr<IQuilAOClassDef> classDef = FindClassDef(key);
    if (!classDef)
        throw EQuilException(QStringLiteral("QuilAO class definition has not been found!"),
                             QStringLiteral("QuilAO class definition to QuilAO instance ") + key +
                                 QStringLiteral(" has not been found."),
                             1002, 5, 0);
    return FindMemberId(classDef.get(), name, skip, checkCall, invokeFlags, args);
}

int TQuilAOManager::FindMemberIdForCall(TQuilAO* object, const QString& name, int skip,
                                        std::uint16_t invokeFlags, const DISPPARAMS* args)
{
    return FindMemberId(object->GetClassDef().get(), name, skip, true, invokeFlags, args);
}

int TQuilAOManager::FindMemberIdWithArgs(IAbstractQuilAOClassDef* classDef, const QString& name, int skip,
                                         std::uint16_t invokeFlags, const DISPPARAMS* args)
{
    return FindMemberId(classDef, name, skip, true, invokeFlags, args);
}

void TQuilAOManager::SetPackageManager(IUnknown* packageManager)
{
    QMutexLocker lock(&FLock);
    if (!FPackageManager) FPackageManager = packageManager;
}

com::Ptr<IUnknown> TQuilAOManager::GetPackageManager()
{
    QMutexLocker lock(&FLock);
    return FPackageManager;
}

bool TQuilAOManager::GetObjectTypeName(std::int32_t objectType, QString& name)
{
    com::Ptr<IOTNameCaptionItem> entry = GetObjectTypeEntry(objectType);
    if (!entry) return false;
    name = entry->GetName();
    return true;
}

com::Ptr<IOTNameCaptionItem> TQuilAOManager::GetObjectTypeEntry(std::int32_t objectType)
{
    QMutexLocker lock(&FObjectTypesLock);
    auto found = FObjectTypes.find(objectType);
    return found == FObjectTypes.end() ? nullptr : found->second;
}

QString TQuilAOManager::DefaultReportFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/QuilAOClassDef.txt");
}

void TQuilAOManager::ReportClassDefinitions(const QString& fileName)
{
    QByteArray text;
    for (int bucket = 0; bucket < FClassDefs->GetBucketCount(); ++bucket) {
        com::Ptr<IInterfaceList> items = FClassDefs->GetBucket(bucket);
        if (!items) continue;
        for (int i = 0; i < items->GetCount(); ++i) {
            com::Ptr<IUnknown> item = items->Get(i);
            com::Ptr<IAbstractQuilAOClassDef> classDef = com::Query<IAbstractQuilAOClassDef>(item);
            if (!classDef) continue;
            QStringList lines;
            if (com::Ptr<IQuilAOClassDefReport> report = com::Query<IQuilAOClassDefReport>(item))
                report->WriteReport(lines);
            text += classDef->GetNameA() + '\n';
            for (const QString& line : lines)
                text += rtl::ToAnsi(line) + '\n';
            text += '\n';
        }
    }
    const QString path = QDir::fromNativeSeparators(fileName);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !CommitSaveFile(file))
        throw EQuilException(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

void SetClassDefFactoryName(IQuilAOFactory* factory, const QString& name)
{
    if (!GlobalQuilAOManager) return;
    if (com::Ptr<IQuilAOClassDef> classDef = GlobalQuilAOManager->FindClassDefByFactory(factory))
        classDef->SetFactoryName(name);
}

void RegisterMember(IQuilAOFactory* factory, IQuilAOMember* member)
{
    com::Ptr<IQuilAOClassDef> classDef = GlobalQuilAOManager->FindClassDefByFactory(factory);
    if (classDef) classDef->GetMemberList()->Add(member);
}

void RegisterPropertyOverride(IQuilAOFactory* factory, IQuilAOProperty* property)
{
    com::Ptr<IQuilAOClassDef> classDef = GlobalQuilAOManager->FindClassDefByFactory(factory);
    if (classDef) classDef->GetMemberList()->OverrideProperty(property);
}
