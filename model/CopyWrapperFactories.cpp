#include "model/CopyWrapperFactories.h"

#include "core/QuilList.h"
#include "model/CopyManagerIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOProperty.h"

namespace {

template <class I> com::Ptr<I> WrapperOf(TQuilAO* object)
{
    com::Ptr<I> wrapper = object ? com::Query<I>(static_cast<IUnknown*>(object)) : nullptr;
    if (!wrapper) throw rtl::EIntfCastError();
    return wrapper;
}

QuilAOVariant GuidValue(const GUID& id)
{
    return QuilAOStringValue(com::GuidToString(id));
}

// The text must be a braced GUID; anything else (the empty text too) is a conversion error.
GUID GuidOf(const QuilAOVariant& value)
{
    const QString text = QuilAOVariantText(value);
    GUID id;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    return id;
}

} // namespace

void TExtraInfoWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "InnerQuilBase", "{668AAB65-BADA-42F1-BAD6-ED3011874642}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto inner = WrapperOf<IExtraInfoWrapper>(object)->GetInner();
             value = QuilAODispatchValue(com::Query<IDispatch>(inner).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto wrapper = WrapperOf<IExtraInfoWrapper>(object);
             const auto inner = com::Query<IQuilBase>(value.DispatchValue.get());
             // Anything but a model object would silently empty the wrapper.
             if (value.DispatchValue && !inner) throw rtl::EIntfCastError();
             wrapper->SetInner(inner.get());
         })
        .Caption("Inner QuilBase")
        .Attributes({1});
}

void TExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "OriginRootID", "{D023A651-A9DB-4E6A-BB35-3B7F2349FDA5}", QuilAOType::String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = GuidValue(WrapperOf<IExternalCopyWrapper>(object)->GetWrapperId());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf<IExternalCopyWrapper>(object)->SetWrapperId(GuidOf(value));
         })
        .Caption("Origin Root Id")
        .Attributes({1});
    r.Property("Objects", "{243A6A6D-A60F-4AD1-B2BB-517366B210AE}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto items = WrapperOf<IExternalCopyWrapper>(object)->GetItems();
                   value = QuilAODispatchValue(com::Query<IDispatch>(items).get());
               })
        .Caption("Objects")
        .ReadOnly()
        .Attributes({1, 2});
}

void TModelExternalCopyWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "ModelDefID", "{E8827EF2-E4A8-4B6D-831D-D5114EFBD0E0}", QuilAOType::String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = GuidValue(WrapperOf<IModelExternalCopyWrapper>(object)->GetModelDefId());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WrapperOf<IModelExternalCopyWrapper>(object)->SetModelDefId(GuidOf(value));
         })
        .Caption("Model Definition Id")
        .Attributes({1});
}
