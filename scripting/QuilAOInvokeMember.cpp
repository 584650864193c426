#include "scripting/QuilAOInvokeMember.h"

TQuilAOInvokeMember::TQuilAOInvokeMember(IAbstractQuilAOClassDef* classDef)
    : TQuilAOMember(classDef), FParams(Create<TQuilAOParamDefList>())
{
}

QString TQuilAOInvokeMember::Signature()
{
    QString signature = QStringLiteral(" ") + FName;
    const int count = FParams->GetCount();
    if (count == 0) return signature;
    QStringList params;
    for (int i = 0; i < count; ++i)
        params.append(FParams->GetParam(i)->GetDescription());
    return signature + QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void TQuilAOInvokeMember::CopyTo(IQuilAOMember* target)
{
    TQuilAOMember::CopyTo(target);
    auto* holder = dynamic_cast<TQuilAOSerializableWrappableObject*>(target);
    if (!holder || !QuilAOMemberKind::IsInvokable(target->GetKind())) return;
    for (int i = 0; i < FParams->GetCount(); ++i) {
        com::Ptr<IQuilAOParamDef> param = FParams->GetParam(i);
        auto* own = dynamic_cast<TQuilAOSerializableWrappableObject*>(param.get());
        com::Ptr<IQuilAOParamDef> copy =
            com::Query<IQuilAOParamDef>(holder->CreateChild(own ? own->GetSerializationKind() : 410));
        if (!copy) continue;
        param->CopyTo(copy.get());
        holder->AddChild(copy.get());
    }
}

void TQuilAOInvokeMember::ReleaseReferences()
{
    TQuilAOMember::ReleaseReferences();
    FParams->Clear();
}

com::Ptr<IUnknown> TQuilAOInvokeMember::CreateChild(std::int32_t kind)
{
    if (kind == 410) return com::Ptr<IUnknown>(static_cast<IQuilAOParamDef*>(New<TQuilAOMethodParamDef>()));
    return TQuilAOMember::CreateChild(kind);
}

void TQuilAOInvokeMember::AddChild(IUnknown* child)
{
    TQuilAOSerializableWrappableObject* own = AsSerializable(child);
    com::Ptr<IQuilAOParamDef> param =
        own && own->GetSerializationKind() == 410 ? com::Query<IQuilAOParamDef>(own) : nullptr;
    if (param) {
        FParams->AddParamDef(param.get());
        return;
    }
    TQuilAOMember::AddChild(child);
}

void* TQuilAOInvokeMember::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOInvokeMember>(this, iid)) return p;
    return TQuilAOMember::GetInterface(iid);
}

void TQuilAOFunction::SetHandler(TQuilAOFunctionHandler handler, TQuilAOFactory* factory)
{
    FHandler = handler;
    FHandlerData = factory;
}

void* TQuilAOFunction::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IQuilAOFunction, IQuilAOFunction>(this, iid)) return p;
    return TQuilAOInvokeMember::GetInterface(iid);
}

void TQuilAOProcedure::SetHandler(TQuilAOProcedureHandler handler, TQuilAOFactory* factory)
{
    FHandler = handler;
    FHandlerData = factory;
}

void* TQuilAOProcedure::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IQuilAOProcedure, IQuilAOProcedure>(this, iid)) return p;
    return TQuilAOInvokeMember::GetInterface(iid);
}

// --- external members ---

void TQuilAOExtInvokeMember::CopyTo(IQuilAOMember* target)
{
    TQuilAOInvokeMember::CopyTo(target);
    auto* holder = dynamic_cast<TQuilAOExtInvokeMember*>(target);
    if (FExternalSource && holder) CopyExternalSource(FExternalSource.get(), *holder);
}

void TQuilAOExtInvokeMember::ReleaseReferences()
{
    TQuilAOInvokeMember::ReleaseReferences();
    FExternalSource = nullptr;
    FPackage = nullptr;
    FOwnerObject = nullptr;
}

void TQuilAOExtInvokeMember::WriteReport(QStringList& lines)
{
    if (!FPackage && !FOwnerObject) return;
    lines.append(FName + QLatin1Char(';') + ExtMemberDefinerName(FPackage.get(), FOwnerObject.get()));
}

com::Ptr<IUnknown> TQuilAOExtInvokeMember::CreateChild(std::int32_t kind)
{
    if (kind != 407) return TQuilAOInvokeMember::CreateChild(kind);
    return CreateExternalSourceChild(kind, this);
}

void TQuilAOExtInvokeMember::AddChild(IUnknown* child)
{
    TQuilAOSerializableWrappableObject* own = AsSerializable(child);
    com::Ptr<IExternalSource> source =
        own && own->GetSerializationKind() == 407 ? com::Query<IExternalSource>(own) : nullptr;
    if (source) {
        FExternalSource = source;
        return;
    }
    TQuilAOInvokeMember::AddChild(child);
}

void* TQuilAOExtInvokeMember::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IQuilAOExtMemberOwner, IQuilAOExtMemberOwner, _IQuilAOExtInvokeMember,
                                     IQuilAOExtInvokeMember>(this, iid))
        return p;
    return TQuilAOInvokeMember::GetInterface(iid);
}

void* TQuilAOExtMethod::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtMethod>(this, iid)) return p;
    return TQuilAOExtInvokeMember::GetInterface(iid);
}

void* TQuilAOExtProcedure::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtProcedure>(this, iid)) return p;
    return TQuilAOExtMethod::GetInterface(iid);
}

void TQuilAOExtFunction::CopyTo(IQuilAOMember* target)
{
    TQuilAOExtMethod::CopyTo(target);
    auto* holder = dynamic_cast<TQuilAOExtFunction*>(target);
    if (!FResult || !holder) return;
    com::Ptr<IQuilAOParamDef> result = holder->GetResult();
    if (!result) {
        result = com::Query<IQuilAOParamDef>(holder->CreateChild(411));
        if (!result) return;
        FResult->CopyTo(result.get());
        holder->AddChild(result.get());
        return;
    }
    FResult->CopyTo(result.get());
}

void TQuilAOExtFunction::ReleaseReferences()
{
    TQuilAOExtMethod::ReleaseReferences();
    FResult = nullptr;
}

com::Ptr<IUnknown> TQuilAOExtFunction::CreateChild(std::int32_t kind)
{
    if (kind == 411) return com::Ptr<IUnknown>(static_cast<IQuilAOParamDef*>(New<TQuilAOFunctionResult>()));
    return TQuilAOExtMethod::CreateChild(kind);
}

void TQuilAOExtFunction::AddChild(IUnknown* child)
{
    TQuilAOSerializableWrappableObject* own = AsSerializable(child);
    com::Ptr<IQuilAOParamDef> result =
        own && own->GetSerializationKind() == 411 ? com::Query<IQuilAOParamDef>(own) : nullptr;
    if (result) {
        FResult = result;
        return;
    }
    TQuilAOExtMethod::AddChild(child);
}

void* TQuilAOExtFunction::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExtFunction>(this, iid)) return p;
    return TQuilAOExtMethod::GetInterface(iid);
}
