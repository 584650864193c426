#include "scripting/QuilAOParamDef.h"

#include "core/QuilException.h"
#include "scripting/QuilAOVariant.h"

QString TQuilAOAbstractParamDef::GetDescription()
{
    return FName + QStringLiteral(": ") + QuilAODataTypeText(FDataType);
}

bool TQuilAOAbstractParamDef::AcceptsVarType(VARTYPE varType)
{
    if (varType == VT_VARIANT || varType == (VT_VARIANT | VT_BYREF)) return true;
    if (VarTypeToQuilAODataType(varType) == FDataType) return true;
    if (FDataType == QuilAOType::String && varType == VT_BSTR) return true;
    return FDataType == QuilAOType::Dispatch && varType == VT_NULL;
}

void TQuilAOAbstractParamDef::CopyTo(IQuilAOParamDef* target)
{
    if (!target) return;
    target->SetName(FName);
    target->SetDataType(FDataType);
}

void* TQuilAOAbstractParamDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOParamDef>(this, iid)) return p;
    return TQuilAOSerializableWrappableObject::GetInterface(iid);
}

com::Ptr<IQuilAOParamDef> TQuilAOParamDefList::AddParam(const QString& name)
{
    com::Ptr<IQuilAOParamDef> paramDef(New<TQuilAOMethodParamDef>(name));
    AddParamDef(paramDef.get());
    return paramDef;
}

void TQuilAOParamDefList::AddParamDef(IQuilAOParamDef* paramDef)
{
    const QString name = paramDef->GetName();
    if (IndexOfName(name) >= 0)
        throw EQuilException(QStringLiteral("Duplicity of parameter!"),
                             QStringLiteral("Parameter ") + name + QStringLiteral(" already exists."), 1002,
                             4, 0);
    TQuilList::Add(paramDef);
}

com::Ptr<IQuilAOParamDef> TQuilAOParamDefList::GetParam(int index)
{
    return com::Query<IQuilAOParamDef>(TQuilInterfaceList::Get(index));
}

void* TQuilAOParamDefList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOParamDefList>(this, iid)) return p;
    return TQuilList::GetInterface(iid);
}
