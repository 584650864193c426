#include "scripting/QuilAOClassDef.h"

#include "platform/rtl/CodePage.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOHooks.h"

#include <QMutexLocker>

// --- TQuilAOClassDefClass ---

bool TQuilAOClassDefClass::InheritsFrom(const TQuilAOClassDefClass& other) const
{
    for (const TQuilAOClassDefClass* cls = this; cls; cls = cls->FParent)
        if (cls == &other) return true;
    return false;
}

com::Ptr<IQuilAOClassDef> TQuilAOClassDefClass::Create(const TQuilAOFactoryClass* factoryClass,
                                                       const QString& key) const
{
    return FCreator ? FCreator(factoryClass, key) : nullptr;
}

// --- TAbstractQuilAOClassDef ---

TAbstractQuilAOClassDef::TAbstractQuilAOClassDef(const QString& name)
{
    SetName(name);
    FMembers = Create<TMemberList>(static_cast<IAbstractQuilAOClassDef*>(this));
}

TAbstractQuilAOClassDef::~TAbstractQuilAOClassDef() = default;

const TQuilAOClassDefClass& TAbstractQuilAOClassDef::StaticClass()
{
    static const TQuilAOClassDefClass cls("TAbstractQuilAOClassDef", nullptr, nullptr);
    return cls;
}

void* TAbstractQuilAOClassDef::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IQuilAOClassDefSource, IQuilBaseCore, INamedObject, IAbstractQuilAOClassDef>(
                this, iid))
        return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TAbstractQuilAOClassDef::SetDefinitionSource(IUnknown* source)
{
    if (!FDefinitionSource) FDefinitionSource = source;
}

void TAbstractQuilAOClassDef::ReleaseReferences()
{
    if (!FMembers) return;
    FMembers->ReleaseOwner();
    FMembers->Clear();
}

void TAbstractQuilAOClassDef::SetName(const QString& name)
{
    FName = name;
    FUpperName = rtl::AnsiAsciiUpper(name);
}

QByteArray TAbstractQuilAOClassDef::GetNameA()
{
    return rtl::ToAnsi(FName);
}

com::Ptr<IMemberList> TAbstractQuilAOClassDef::GetMemberList()
{
    return com::Ptr<IMemberList>(FMembers.get());
}

void TAbstractQuilAOClassDef::LoadBaseTemplates()
{
    if (auto load = QuilAOHooks().LoadBaseTemplates) load(this, FName);
}

QString TAbstractQuilAOClassDef::GetImplementationParentClassName()
{
    const TQuilAOClassDefClass* parent = GetClassDefClass().ClassParent();
    return parent ? parent->ClassName() : QString();
}

QString TAbstractQuilAOClassDef::GetImplementationClassName()
{
    return GetClassDefClass().ClassName();
}

com::Ptr<IUnknown> TAbstractQuilAOClassDef::CreateChild(std::int32_t kind)
{
    switch (kind) {
    case 401:
        return com::Ptr<IUnknown>(FMembers->NewExtProperty().get());
    case 402:
        return com::Ptr<IUnknown>(FMembers->NewExtProcedure().get());
    case 403:
        return com::Ptr<IUnknown>(FMembers->NewExtFunction().get());
    default:
        return nullptr;
    }
}

void TAbstractQuilAOClassDef::AddChild(IUnknown* child)
{
    TQuilAOSerializableWrappableObject* own = AsSerializable(child);
    if (!own) return;
    const std::int32_t kind = own->GetSerializationKind();
    if (kind < 401 || kind > 403) return;
    if (com::Ptr<IQuilAOMember> member = com::Query<IQuilAOMember>(own)) FMembers->Add(member.get());
}

// --- TQuilAOClassDef ---

TQuilAOClassDef::TQuilAOClassDef(const TQuilAOFactoryClass* factoryClass, const QString& key)
    : TAbstractQuilAOClassDef(key)
{
    if (factoryClass) FFactory = com::Ptr<IQuilAOFactory>(factoryClass->Create(key).get());
}

TQuilAOClassDef::~TQuilAOClassDef() = default;

const TQuilAOClassDefClass& TQuilAOClassDef::StaticClass()
{
    static const TQuilAOClassDefClass cls(
        "TQuilAOClassDef", &TAbstractQuilAOClassDef::StaticClass(),
        [](const TQuilAOFactoryClass* factoryClass, const QString& key) -> com::Ptr<IQuilAOClassDef> {
            return com::Ptr<IQuilAOClassDef>(New<TQuilAOClassDef>(factoryClass, key));
        });
    return cls;
}

void* TQuilAOClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOClassDefReport, IQuilAOClassDef>(this, iid)) return p;
    return TAbstractQuilAOClassDef::GetInterface(iid);
}

void TQuilAOClassDef::RegisterMembers()
{
    QMutexLocker lock(&FRegistrationLock);
    auto* factory = dynamic_cast<TQuilAOFactory*>(FFactory.get());
    if (!factory) return;
    factory->RegisterMembers(factory, false);
    factory->RegisterExtraMembers();
    if (FMembers->GetCount() > 30) FMembers->BuildNameIndex();
}

void TQuilAOClassDef::RegisterExtraMembers()
{
    QMutexLocker lock(&FRegistrationLock);
    if (FFactory) FFactory->RegisterExtraMembers();
}

com::Ptr<IQuilAOFactory> TQuilAOClassDef::GetFactory()
{
    return FFactory;
}

void TQuilAOClassDef::AddInstance(const QString&)
{
    ++FInstanceCount;
}

void TQuilAOClassDef::RemoveInstance(const QString&)
{
    if (IsReleasable()) --FInstanceCount;
}

void TQuilAOClassDef::WriteReport(QStringList& lines)
{
    for (int i = 0; i < FMembers->GetCount(); ++i)
        if (com::Ptr<_IQuilAOMember> member = com::Query<_IQuilAOMember>(FMembers->TNamedList::Get(i)))
            member->WriteReport(lines);
}

void TQuilAOClassDef::ReleaseReferences()
{
    TAbstractQuilAOClassDef::ReleaseReferences();
    FFactory = nullptr;
}
