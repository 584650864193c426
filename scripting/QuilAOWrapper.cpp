#include "scripting/QuilAOWrapper.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOHooks.h"

// --- TQuilAOWrapper ---

TQuilAOWrapper::TQuilAOWrapper(IUnknown* wrapped, const QString& key) : TQuilAO(key), FWrapped(wrapped) {}

void* TQuilAOWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOWrapper>(this, iid)) return p;
    return TQuilAO::GetInterface(iid);
}

HRESULT TQuilAOWrapper::ObjQueryInterface(const IID& iid, void** object)
{
    const HRESULT own = TQuilAO::ObjQueryInterface(iid, object);
    if (own != E_NOINTERFACE || !FWrapped) return own;
    return FWrapped->QueryInterface(iid, object);
}

HRESULT TQuilAOWrapper::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                      DISPID* dispIds)
{
    if (FDispatchProxy) return FDispatchProxy->GetIDsOfNames(iid, names, count, lcid, dispIds);
    return TQuilAO::GetIDsOfNames(iid, names, count, lcid, dispIds);
}

HRESULT TQuilAOWrapper::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                               DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                               std::uint32_t* argErr)
{
    if (FDispatchProxy)
        return FDispatchProxy->Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    return TQuilAO::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
}

const TQuilAOFactoryClass* TQuilAOWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOWrapperFactory::StaticClass();
}

void TQuilAOWrapper::SetWrappedName(const QString& name)
{
    if (com::Ptr<INamedObject> named = com::Query<INamedObject>(FWrapped)) named->SetName(name);
}

QString TQuilAOWrapper::GetWrappedName()
{
    com::Ptr<INamedObject> named = com::Query<INamedObject>(FWrapped);
    return named ? named->GetName() : QString();
}

void TQuilAOWrapper::AttachWrapperProxy()
{
    if (auto create = QuilAOHooks().CreateWrapperProxy) FDispatchProxy = create(this);
}

// --- TQuilAOSerializableWrapper ---

const TQuilAOFactoryClass* TQuilAOSerializableWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOSerializableWrapperFactory::StaticClass();
}

std::int32_t TQuilAOSerializableWrapper::GetWrappedSerializationKind()
{
    auto* own = dynamic_cast<TQuilAOSerializableWrappableObject*>(FWrapped.get());
    return own ? own->GetSerializationKind() : -1;
}

// --- factories ---

namespace {

TQuilAOWrapper* WrapperOf(TQuilAO* object)
{
    return dynamic_cast<TQuilAOWrapper*>(object);
}

void WrappedNameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    TQuilAOWrapper* wrapper = WrapperOf(object);
    value = QuilAOStringValue(wrapper ? wrapper->GetWrappedName() : QString());
}

void WrappedNameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    if (TQuilAOWrapper* wrapper = WrapperOf(object)) wrapper->SetWrappedName(rtl::FromAnsi(value.AnsiValue));
}

com::Ptr<IQuilBaseCore> WrappedIdentity(TQuilAO* object)
{
    TQuilAOWrapper* wrapper = WrapperOf(object);
    return wrapper ? com::Query<IQuilBaseCore>(wrapper->GetWrapped()) : nullptr;
}

void WrappedIdGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    com::Ptr<IQuilBaseCore> wrapped = WrappedIdentity(object);
    value = QuilAOStringValue(com::GuidToString(wrapped ? wrapped->GetId() : GUID()));
}

void WrappedIdSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    com::Ptr<IQuilBaseCore> wrapped = WrappedIdentity(object);
    if (!wrapped) return;
    const QString text = rtl::FromAnsi(value.AnsiValue);
    GUID id;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    wrapped->SetId(id);
}

} // namespace

void TQuilAOWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Name", "{6605FDED-92F9-43CB-80DA-295DAEEC55CA}", QuilAOType::String, &WrappedNameGetter,
               &WrappedNameSetter)
        .Caption("Name")
        .Attributes({1});
}

void TQuilAOSerializableWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Id", "{AC5D16CF-7FDF-4064-B8A2-A3726CF48318}", QuilAOType::String, &WrappedIdGetter,
               &WrappedIdSetter)
        .Caption("Id")
        .Attributes({1});
}
