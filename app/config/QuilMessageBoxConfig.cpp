#include "app/config/QuilMessageBoxConfig.h"

#include "app/config/Config.h"

namespace {

TQuilMessageBoxConfig* Box(TQuilAO* object)
{
    return static_cast<TQuilMessageBoxConfig*>(object);
}

} // namespace

void TQuilMessageBoxConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    // Stored: the remembered answers are saved with the application settings.
    r.Property(
         "DialogIndex", "{C16AD851-D7C3-4825-BA19-514D945C02A8}", Integer,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOIntegerValue(Box(o)->GetDialogIndex());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Box(o)->SetDialogIndex(v.IntValue); })
        .Caption("Dialog Index")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "Caption", "{AD2513DA-F850-4879-93AF-C71E6F224600}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Box(o)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Box(o)->SetCaption(QuilAOVariantText(v));
         })
        .Caption("Caption")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "NotVisible", "{C57301C0-9181-4263-B114-BA2C77E2789A}", Boolean,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOBooleanValue(Box(o)->GetNotVisible());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Box(o)->SetNotVisible(v.BooleanValue()); })
        .Caption("Not Visible")
        .Attributes({ConfigAttribute::Stored});
    r.Property(
         "ResultType", "{767D7E4C-EC53-438F-9411-A1F232742701}", Integer,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOIntegerValue(Box(o)->GetResultType());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) { Box(o)->SetResultType(v.IntValue); })
        .Attributes({ConfigAttribute::Stored});
}

TQuilMessageBoxConfig::TQuilMessageBoxConfig(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
}

void TQuilMessageBoxConfig::Initialize()
{
    TBase::Initialize();
    SetName(GetDefaultObjectName());
}

void* TQuilMessageBoxConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilMessageBoxConfig>(this, iid)) return p;
    return TBase::GetInterface(iid);
}
