#include "metamodel/MDBase.h"

#include "core/GuidTools.h"
#include "core/QuilList.h"
#include "model/Model.h"
#include "model/NameSuffix.h"
#include "model/QuilListOfLists.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAO.h"

using namespace mdmembers;

namespace {

HRESULT QueryMDVerification(IVerificationSupport* support, const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    return support ? support->QueryInterface(iid, object) : E_NOINTERFACE;
}

com::Ptr<IVerificationSupport> MDVerificationOf(TQuilAO* object)
{
    return RequiredInterface<IVerificationSupport>(object);
}

} // namespace

// ---- TMDBase ----------------------------------------------------------------------------------------

TMDBase::TMDBase(IQuilBase* owner, const QByteArray& scriptClassName) : TBase(owner, scriptClassName)
{
    TMDBase::CreateCallSupport();
}

void* TMDBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationCallSupportOwner>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

HRESULT TMDBase::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IVerificationSupport)) return QueryMDVerification(FVerification.get(), iid, object);
    return TBase::ObjQueryInterface(iid, object);
}

void TMDBase::CreateCallSupport()
{
    FVerification = Create<TVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

void TMDBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDBaseFactory"));
    RegisterMDVerifyMembers(r, "{8E6A896A-925D-4CEE-9563-51ECAC6A01B2}",
                            "{95C9D245-8DCF-44A3-8C62-FCB2507415FE}",
                            "{C66E09E9-C5A9-4908-8C7B-CCEC383B23C8}");
}

// ---- TMDLinkObject ----------------------------------------------------------------------------------

TMDLinkObject::TMDLinkObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLinkObject(owner, scriptClassName)
{
    TMDLinkObject::CreateCallSupport();
}

void* TMDLinkObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationCallSupportOwner>(this, iid)) return p;
    return TLinkObject::GetInterface(iid);
}

HRESULT TMDLinkObject::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IVerificationSupport)) return QueryMDVerification(FVerification.get(), iid, object);
    return TLinkObject::ObjQueryInterface(iid, object);
}

void TMDLinkObject::CreateCallSupport()
{
    FVerification = Create<TVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

void TMDLinkObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDLinkObjectFactory"));
    RegisterMDVerifyMembers(r, "{4E574D06-1066-4DF2-9714-4250783F1321}",
                            "{8BE99C80-47D1-4104-A25C-3D579A14EA77}",
                            "{E1CCAC1A-4D8E-4C6B-BCAA-7DA4E0BB37A9}");
}

// ---- shared helpers ---------------------------------------------------------------------------------

namespace mdmembers {

com::Ptr<IQuilList> NewMDList(IQuilList* listOfLists, const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    if (listOfLists) listOfLists->Add(list.get());
    return list;
}

com::Ptr<IUnknown> MDSlot(IQuilList* entries, int index)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items || index < 0 || index >= items->GetCount()) return nullptr;
    return items->Get(index);
}

void PutMDSlot(IQuilList* entries, int index, IUnknown* object)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items || index < 0) return;
    while (items->GetCount() <= index)
        items->Add(nullptr);
    items->Put(index, object);
}

void RegisterInMDModel(IQuilBase* child)
{
    if (!child) return;
    if (const auto registry = com::Query<IObjectRegistry>(child->GetRoot())) registry->RegisterObject(child);
}

com::Ptr<IMDModel> MDModelOf(IQuilBase* object)
{
    return com::Query<IMDModel>(object ? object->GetRoot() : nullptr);
}

QString MDGuidText(const GUID& id)
{
    return com::GuidToString(id);
}

GUID MDGuidOf(const QuilAOVariant& value)
{
    return StrToGUIDDef(rtl::ToAnsi(QuilAOVariantText(value).trimmed()));
}

QuilAOVariant MDDispatchOf(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

bool MDIntegerOf(const QuilAOVariant& value, std::int32_t& number)
{
    switch (value.Type) {
    case QuilAOType::Integer:
    case QuilAOType::Boolean:
        number = value.IntValue;
        return true;
    case QuilAOType::String:
    case QuilAOType::WideString: {
        bool ok = false;
        const std::int32_t parsed = QuilAOVariantText(value).trimmed().toInt(&ok);
        if (ok) number = parsed;
        return ok;
    }
    default:
        return false;
    }
}

bool MDBooleanOf(const QuilAOVariant& value, bool& flag)
{
    switch (value.Type) {
    case QuilAOType::Integer:
    case QuilAOType::Boolean:
        flag = value.BooleanValue();
        return true;
    case QuilAOType::String:
    case QuilAOType::WideString: {
        const QString text = QuilAOVariantText(value).trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1") ||
            text == QLatin1String("-1"))
            flag = true;
        else if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
            flag = false;
        else
            return false;
        return true;
    }
    default:
        return false;
    }
}

QByteArray MDDataTypeName(IMDDataType* dataType)
{
    return dataType ? rtl::ToAnsi(dataType->GetName()) : QByteArrayLiteral("n/a");
}

QByteArray MDDataTypeConstantName(IMDDataType* dataType)
{
    return dataType ? dataType->GetConstantName() : QByteArrayLiteral("n/a");
}

std::int32_t MDHighestSuffix(IQuilList* list, const QString& base)
{
    std::int32_t highest = 0;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(list->Get(i)))
            highest = std::max(highest, GetNameSuffixNumber(item->GetName(), base));
    return highest;
}

void RegisterMDVerifyMembers(TQuilAOMemberRegistrar& r, const char* verifyId, const char* verifyWithId,
                             const char* functionCallId)
{
    using namespace QuilAOType;
    r.Function("Verify", verifyId, [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
        result = QuilAOBooleanValue(MDVerificationOf(call.Object)->VerifyWithDefault());
    });
    r.Function(
         "VerifyVerificator", verifyWithId,
         [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
             result = QuilAOBooleanValue(
                 MDVerificationOf(call.Object)->VerifyWithVerificator(call.Params[0].DispatchValue.get()));
         })
        .Param("Verificator", Dispatch);
    r.Function("VerifyFunctionCall", functionCallId,
               [](TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result) {
                   const QString name = QStringLiteral("VerifyFunctionCall");
                   // A script class gets the call first; its nested call reaches the native check.
                   if (!factory->RunningMethodNames().contains(name)) {
                       TQuilAO::InvokeScriptMethod(factory, name, call, result);
                       return;
                   }
                   result = QuilAOBooleanValue(MDVerificationOf(call.Object)
                                                   ->CallVerifyFunction(call.Params[0].DispatchValue.get(),
                                                                        call.Params[1].DispatchValue.get(),
                                                                        call.Params[3].IntValue,
                                                                        call.Params[2].DispatchValue.get()));
               })
        .Param("Verificator", Dispatch)
        .Param("WithObj", Dispatch)
        .Param("OnObj", Dispatch)
        .Param("Direction", Integer);
}

} // namespace mdmembers
