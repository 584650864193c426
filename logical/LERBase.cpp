#include "logical/LERBase.h"

#include "core/TextTools.h"
#include "logical/LERMembers.h"
#include "model/Model.h"
#include "model/QuilListOfLists.h"
#include "scripting/QuilAO.h"

using namespace lermembers;

namespace {

// The three verification functions that the logical base factories register, with their ids.
struct TVerifyMemberIds {
    const char* Verify;
    const char* VerifyWith;
    const char* VerifyFunctionCall;
};

com::Ptr<IVerificationSupport> VerificationOf(TQuilAO* object)
{
    return RequiredInterface<IVerificationSupport>(object);
}

void RegisterVerifyMembers(TQuilAOMemberRegistrar& r, const TVerifyMemberIds& ids)
{
    using namespace QuilAOType;
    r.Function("Verify", ids.Verify, [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
        result = QuilAOBooleanValue(VerificationOf(call.Object)->VerifyWithDefault());
    });
    r.Function("Verify", ids.VerifyWith, [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
         result = QuilAOBooleanValue(
             VerificationOf(call.Object)->VerifyWithVerificator(call.Params[0].DispatchValue.get()));
     }).Param("Verificator", Dispatch);
    r.Function("VerifyFunctionCall", ids.VerifyFunctionCall,
               [](TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result) {
                   const QString name = QStringLiteral("VerifyFunctionCall");
                   // A script class gets the call first; its nested call reaches the native check.
                   if (!factory->RunningMethodNames().contains(name)) {
                       TQuilAO::InvokeScriptMethod(factory, name, call, result);
                       return;
                   }
                   result = QuilAOBooleanValue(VerificationOf(call.Object)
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

HRESULT QueryVerification(IVerificationSupport* support, const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    return support ? support->QueryInterface(iid, object) : E_NOINTERFACE;
}

} // namespace

// ---- TLERBase ---------------------------------------------------------------------------------------

TLERBase::TLERBase(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelGenerableObject(owner, scriptClassName)
{
    TLERBase::CreateCallSupport();
}

void* TLERBase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationCallSupportOwner, ILERBase>(this, iid)) return p;
    return TModelGenerableObject::GetInterface(iid);
}

HRESULT TLERBase::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IVerificationSupport)) return QueryVerification(FVerification.get(), iid, object);
    return TModelGenerableObject::ObjQueryInterface(iid, object);
}

void TLERBase::CreateCallSupport()
{
    FVerification = Create<TVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

void TLERBase::ApplyDefaultValues()
{
    FOnlyLogical = false;
    TModelGenerableObject::ApplyDefaultValues();
}

void TLERBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("LER Base"));
    RegisterVerifyMembers(r,
                          {"{6DE56AD4-571B-4E54-920E-32A910175C2D}", "{DE30754D-F8A8-4637-A775-E8450D01CAEA}",
                           "{97BD0A1F-6933-4B94-9B9C-3DB3B4E860AA}"});
    r.Property("OnlyLogical", "{17739208-CB9C-4874-A76E-C32FF15B3915}", Boolean,
               &BoolGetter<ILERBase, &ILERBase::GetOnlyLogical>,
               &BoolSetter<ILERBase, &ILERBase::SetOnlyLogical>)
        .Caption("Only Logical")
        .Attributes({cp_store, cp_editable})
        .DefaultText("False");
}

// ---- TLERBase2 --------------------------------------------------------------------------------------

void* TLERBase2::GetInterface(const IID& iid)
{
    if (OffersCaption())
        if (void* p = com::FindInterface<ICaptionSupport>(this, iid)) return p;
    return TLERBase::GetInterface(iid);
}

QString TLERBase2::GetCaption()
{
    return OffersCaption() ? FCaption : QString();
}

void TLERBase2::SetCaption(const QString& caption)
{
    if (!OffersCaption()) return;
    StoreCaption(this, FCaption, caption, FName.isEmpty() || FName == FCaption);
}

void TLERBase2::AssignDefaultName()
{
    if (!OffersCaption()) {
        TModelGenerableObject::AssignDefaultName();
        return;
    }
    if (!FCaption.isEmpty() || !FOwner) return;
    SetCaption(FOwner->GenerateChildName(Self()));
}

// ---- TLERLinkObject ---------------------------------------------------------------------------------

TLERLinkObject::TLERLinkObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLinkObject(owner, scriptClassName)
{
    TLERLinkObject::CreateCallSupport();
}

void* TLERLinkObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationCallSupportOwner, ILERLinkObject>(this, iid)) return p;
    return TLinkObject::GetInterface(iid);
}

HRESULT TLERLinkObject::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IVerificationSupport)) return QueryVerification(FVerification.get(), iid, object);
    return TLinkObject::ObjQueryInterface(iid, object);
}

void TLERLinkObject::CreateCallSupport()
{
    FVerification = Create<TVerificationCallSupport>(static_cast<IQuilBase*>(this));
}

void TLERLinkObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Link Object"));
    RegisterVerifyMembers(r,
                          {"{684D0893-BBBB-418F-BBF8-41E021BAC658}", "{68DA8252-E7D5-4982-A573-5D773A8DBCA5}",
                           "{892EFC88-81EC-465D-AB28-33793D2D7F63}"});
}

// ---- TLERLinkObjectCapNamSynchronized ----------------------------------------------------------------

void* TLERLinkObjectCapNamSynchronized::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICaptionSupport>(this, iid)) return p;
    return TLERLinkObject::GetInterface(iid);
}

void TLERLinkObjectCapNamSynchronized::SetCaption(const QString& caption)
{
    StoreCaption(this, FCaption, caption, FName.isEmpty() || FName == FCaption);
}

void TLERLinkObjectCapNamSynchronized::AssignDefaultName()
{
    if (!FOwner) return;
    SetCaption(FOwner->GenerateChildName(Self()));
}

// ---- helpers ----------------------------------------------------------------------------------------

QString CaptionWithNameNumber(const QString& name, const QString& caption)
{
    const TTrailingNumber number = SplitTrailingNumber(name);
    const TTrailingNumber text = SplitTrailingNumber(caption);
    return number.Number > 0 ? text.Text + QString::number(number.Number) : text.Text;
}

GUID IdOrNull(IQuilBase* object)
{
    return object ? object->GetId() : com::NullGuid;
}

void LinkBothWays(IQuilBase* first, IQuilBase* second)
{
    if (!first || !second) return;
    second->LinkObject(first, QByteArray(), 0);
    first->LinkObject(second, QByteArray(), 0);
}

com::Ptr<IQuilList> NewLERList(IQuilList* listOfLists, const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    listOfLists->Add(list.get());
    return list;
}

void RefillList(IQuilList* target, IQuilList* items)
{
    if (!target || !items || target == items) return;
    target->Clear();
    for (int i = 0; i < items->GetCount(); ++i)
        target->Add(items->Get(i).get());
}

bool FileByType(IQuilBase* object, const std::vector<TTypedList>& lists, bool add)
{
    if (!object) return false;
    const std::int32_t type = object->GetObjectType();
    for (const auto& entry : lists) {
        if (entry.ObjectType != type) continue;
        if (add)
            entry.List->Add(object);
        else
            entry.List->Remove(object);
        return true;
    }
    return false;
}

com::Ptr<IUnknown> SlotOf(IQuilList* entries, int index)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items || index < 0 || index >= items->GetCount()) return nullptr;
    return items->Get(index);
}

void PutSlot(IQuilList* entries, int index, IUnknown* object)
{
    const auto items = com::Query<IInterfaceList>(entries);
    if (!items || index < 0) return;
    while (items->GetCount() <= index)
        items->Add(nullptr);
    items->Put(index, object);
}

void RegisterInModel(IQuilBase* child)
{
    if (!child) return;
    if (const auto registry = com::Query<IObjectRegistry>(child->GetRoot())) registry->RegisterObject(child);
}

com::Ptr<IHistoryManager> HistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

com::Ptr<ILERModel> LERModelOf(IQuilBase* object)
{
    return com::Query<ILERModel>(object ? object->GetRoot() : nullptr);
}
