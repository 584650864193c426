#include "scripting/QuilAOParamDefWrapper.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOVariant.h"

namespace {

TQuilAOParamDefWrapper& ParamDefWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOParamDefWrapper>(object);
}

void ParamDataTypeGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(ParamDefWrapper(object).GetDataTypeName());
}

void ParamDataTypeSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    ParamDefWrapper(object).SetDataTypeName(QuilAOVariantText(value));
}

} // namespace

const TQuilAOFactoryClass* TQuilAOParamDefWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOParamDefWrapperFactory::StaticClass();
}

void* TQuilAOParamDefWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOParamDefWrapper>(this, iid)) return p;
    return TQuilAOSerializableWrapper::GetInterface(iid);
}

com::Ptr<IQuilAOParamDef> TQuilAOParamDefWrapper::ParamDef() const
{
    return RequiredInterface<IQuilAOParamDef>(FWrapped);
}

QString TQuilAOParamDefWrapper::GetDataTypeName()
{
    QByteArray name;
    QuilAODataTypeName(ParamDef()->GetDataType(), name);
    return rtl::FromAnsi(name);
}

void TQuilAOParamDefWrapper::SetDataTypeName(const QString& name)
{
    ParamDef()->SetDataType(QuilAODataTypeFromName(name));
}

void TQuilAOParamDefWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("DataType", "{4FD5D49F-DB84-400E-BAB4-8E3404354B88}", QuilAOType::String, &ParamDataTypeGetter,
               &ParamDataTypeSetter)
        .Caption("Data Type")
        .Attributes({1});
}
