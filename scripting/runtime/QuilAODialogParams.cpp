#include "scripting/runtime/QuilAODialogParams.h"

#include "platform/rtl/CodePage.h"

namespace {

TQuilAODialogParams* DialogParamsOf(TQuilAO* object)
{
    return dynamic_cast<TQuilAODialogParams*>(object);
}

void IntegerField(TQuilAOMemberRegistrar& r, const QString& name, const QString& guid, const QString& caption,
                  std::int32_t TQuilAODialogParams::*field)
{
    r.Property(name, guid, QuilAOType::Integer)
        .Caption(caption)
        .GetMethod([field](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOIntegerValue(DialogParamsOf(object)->*field);
        })
        .SetMethod([field](TQuilAO* object, const QuilAOVariant& value) {
            DialogParamsOf(object)->*field = value.IntValue;
        });
}

void WideField(TQuilAOMemberRegistrar& r, const QString& name, const QString& guid, const QString& caption,
               QString TQuilAODialogParams::*field)
{
    r.Property(name, guid, QuilAOType::WideString)
        .Caption(caption)
        .GetMethod([field](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(DialogParamsOf(object)->*field);
        })
        .SetMethod([field](TQuilAO* object, const QuilAOVariant& value) {
            DialogParamsOf(object)->*field = QuilAOVariantText(value);
        });
}

} // namespace

void TQuilAODialogParamsFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    IntegerField(r, "DialogIndex", "{B7E4BE62-455C-445D-8540-A5868BAB1B75}", "Dialog Index",
                 &TQuilAODialogParams::DialogIndex);
    WideField(r, "Caption", "{A8A337B3-6B23-4FA6-95F5-6C64D4A1879D}", "Caption",
              &TQuilAODialogParams::Caption);
    WideField(r, "Msg", "{04CEBCEA-3D7B-4D39-BA64-87AB6697EB69}", "Msg", &TQuilAODialogParams::Msg);
    IntegerField(r, "Buttons", "{A8003EC8-4EBE-43D1-A4AD-FAB707249AB2}", "Buttons",
                 &TQuilAODialogParams::Buttons);
    IntegerField(r, "DlgType", "{BF9AA3CC-E459-45E9-A5D7-B40AF9180239}", "DlgType",
                 &TQuilAODialogParams::DlgType);
    r.Property("ScriptName", "{D7320623-8F5B-461F-9C5D-0D5F247C6BA0}", QuilAOType::String)
        .Caption("Script Name")
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOStringValue(rtl::FromAnsi(DialogParamsOf(object)->ScriptName));
        })
        .SetMethod([](TQuilAO* object, const QuilAOVariant& value) {
            DialogParamsOf(object)->ScriptName = rtl::ToAnsi(QuilAOVariantText(value));
        });
    WideField(r, "HyperLink", "{C3C1E3F4-3BD5-43FD-B7CA-8C94A3BDC9C4}", "HyperLink",
              &TQuilAODialogParams::HyperLink);
    WideField(r, "HyperLinkCaption", "{E7F359D7-C118-45FB-ACE1-B2F868DB95E1}", "HyperLinkCaption",
              &TQuilAODialogParams::HyperLinkCaption);
}
