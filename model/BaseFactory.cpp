#include "model/Base.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOProperty.h"

namespace {

constexpr std::int32_t kFactoryLogCategory = 1004;

TBase* BaseTarget(rScriptingParams& call)
{
    return static_cast<TBase*>(call.Object);
}

com::Ptr<IQuilBase> BaseOfValue(const QuilAOVariant& value)
{
    return com::Query<IQuilBase>(value.DispatchValue.get());
}

// A reference property: a Dispatch property with the reference attribute.
bool IsReferenceProperty(TQuilAO* object, const QString& name)
{
    for (int i = 0; i < object->GetPropertyCount(); ++i) {
        const auto property = object->GetPropertyDef(i);
        if (property && property->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return property->GetDataType() == QuilAOType::Dispatch && property->HasAttribute(cp_LinkOnly);
    }
    return false;
}

void LogIllegalReference(const QString& propertyName)
{
    GlobalLog->AddMessage(QStringLiteral("Attempt to make an illegal object reference in property ") +
                              propertyName,
                          QString(), kFactoryLogCategory, kLogError, 0, false);
}

} // namespace

void TBaseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());

    // --- functions ---
    r.Function("Verification", "{E7CDF964-13E5-411C-B94B-BCB79F87F8A1}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto verification = com::Query<IQuilBaseVerification>(BaseTarget(call)->AsObject());
                   result = QuilAOBooleanValue(verification && verification->Verify());
               });
    r.Function("Root", "{9FBA33E1-91CE-4302-A567-8BCE3E59484F}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAODispatchValueOf(BaseTarget(call)->GetRoot());
               });
    r.Function("CreateNewObject", "{BCEBD776-DC80-434E-B282-6194B57CD788}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAODispatchValueOf(
                       BaseTarget(call)->CreateNewObject(call.Params[0].IntValue, QString()));
               })
        .Param("AObjectType", Integer);
    r.Function("CreateNewObjectInternal", "{4561AF78-C975-4D9F-8401-5DD26D1F0218}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAODispatchValueOf(
                       BaseTarget(call)->CreateNewObjectInternal(call.Params[0].IntValue, false, true));
               })
        .Param("AObjectType", Integer);
    r.Function("Lock", "{81B0B01E-984F-4032-8DB2-C42B86E6C124}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(BaseTarget(call)->Lock());
               });
    r.Function("UnLock", "{85917645-C2C0-426C-B03D-2F3B55BF249F}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(BaseTarget(call)->UnLock());
               });
    r.Function("CreateNewObjectInternal", "{19EE5E81-E044-4A50-A805-905F6CCAB2D9}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAODispatchValueOf(BaseTarget(call)->CreateNewObjectByFactory(
                       call.Params[0].IntValue, QuilAOVariantText(call.Params[1]).toLatin1(), false, true));
               })
        .Param("AObjectType", Integer)
        .Param("AFactoryName", String);
    r.Function("Resolve", "{9B9687D6-9D3E-4FF0-AB34-D0EFC1E7E9DE}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(BaseTarget(call)->ResolveAppVarsWith(
                       QuilAOVariantText(call.Params[0]), call.Params[1].DispatchValue.get()));
               })
        .Param("AppVarName", WideString)
        .Param("CodeGenerator", Dispatch);
    r.Function("Resolve", "{CB5ED22B-DBF9-4E35-876D-49B790492E10}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(
                       BaseTarget(call)->ResolveAppVars(QuilAOVariantText(call.Params[0])));
               })
        .Param("AppVarName", WideString);

    // --- procedures ---
    r.Procedure("VerificationProc", "{833FA65A-49EB-4E5E-B3E6-3C32E0931D9F}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    if (const auto verification =
                            com::Query<IQuilBaseVerification>(BaseTarget(call)->AsObject()))
                        verification->VerifyProc(call.Params[0].IntValue);
                })
        .Param("I", Integer);
    r.Procedure("LinkObject", "{36D4DC27-A637-4A65-8188-427E0C37FB6F}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    BaseTarget(call)->LinkObject(BaseOfValue(call.Params[0]).get(), QByteArray(), 0);
                })
        .Param("Obj", Dispatch);
    r.Procedure("RemoveObjectLink", "{E882CAB1-1C84-4B21-B91D-4A9AABA02E31}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    BaseTarget(call)->RemoveObjectLink(BaseOfValue(call.Params[0]).get(), 0);
                })
        .Param("Obj", Dispatch);
    r.Procedure("SetLinkedObject", "{3223B80E-B155-49E6-8494-7C5E59A1AFF3}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    BaseTarget(call)->SetLinkedObject(rtl::ToAnsi(QuilAOVariantText(call.Params[0])),
                                                      BaseOfValue(call.Params[1]).get());
                })
        .Param("PropertyName", WideString)
        .Param("NewObject", Dispatch);
    r.Procedure("Delete", "{9E932A16-9C80-4848-BAD7-C6B6C570084E}",
                [](TQuilAOFactory*, rScriptingParams& call) { BaseTarget(call)->Delete(); });
    r.Procedure("SetLinkedObject", "{ACF828DB-0819-4CA8-9A46-E54CC71E5E32}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    TBase* self = BaseTarget(call);
                    const QString propertyName = QuilAOVariantText(call.Params[0]);
                    const QString linkedPropertyName = QuilAOVariantText(call.Params[2]);
                    const auto linked = BaseOfValue(call.Params[1]);
                    if (!IsReferenceProperty(self, propertyName)) {
                        LogIllegalReference(propertyName);
                        return;
                    }
                    // Without a linked object there is no class to check its property against.
                    if (linked && !IsReferenceProperty(linked->AsObject(), linkedPropertyName)) {
                        LogIllegalReference(linkedPropertyName);
                        return;
                    }
                    self->SetLinkedObjectEx(rtl::ToAnsi(propertyName), linked.get(),
                                            rtl::ToAnsi(linkedPropertyName));
                })
        .Param("PropertyName", WideString)
        .Param("LinkedObject", Dispatch)
        .Param("LinkedObjectPropertyName", WideString);

    // --- properties ---
    r.Property(
         "Id", "{9586EF32-15C5-45BE-BC53-0BD4ED6E1A9E}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(com::GuidToString(static_cast<TBase*>(object)->GetId()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const QString text = QuilAOVariantText(value);
             GUID id = com::NullGuid;
             if (!text.isEmpty() && !com::TryParseGuid(text, id))
                 throw EQuilException(QStringLiteral("Invalid GUID: %1").arg(text));
             static_cast<TBase*>(object)->SetId(id);
         })
        .Caption("ID")
        .ReadOnly()
        .Attributes({1, 16, 24, 50});
    r.Property(
         "Name", "{2E5DEF59-679C-48DC-8549-1478F13442A1}", WideString,
         [](TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->GetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         })
        .Caption("Name")
        .Attributes({1, 3, 16, 43});
    r.Property(
         "Ordinal", "{08B3C7EA-3330-4766-998E-1C58F0954ECF}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(static_cast<TBase*>(object)->GetOrdinal());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBase*>(object)->SetOrdinal(value.IntValue);
         })
        .Caption("Ordinal")
        .Attributes({1, 34, 43, 44, 50});
    r.Property("ObjectType", "{56BA3F7D-60CE-461E-99C3-111526AE05FD}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(static_cast<TBase*>(object)->GetObjectType());
               })
        .Caption("Object Type")
        .ReadOnly();
    r.Property(
         "GlobalOrder", "{F05171B6-0F6E-4929-8188-F9FABA9BAEDD}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(static_cast<TBase*>(object)->GetGlobalOrder());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBase*>(object)->SetGlobalOrder(value.IntValue);
         })
        .Caption("Global Order")
        .Attributes({1, 34, 44, 50});
    r.Property("TempObj", "{787CEEB1-813E-4DAD-A401-C35696F62705}", Boolean,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOBooleanValue(static_cast<TBase*>(object)->IsTempObj());
               })
        .Caption("Temp Object")
        .ReadOnly();
    r.Property("IgnoreListWorkingSet", "{C505B277-B3A5-48D1-88E6-05118D59D350}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto list = static_cast<TBase*>(object)->GetIgnoreListWorkingSet();
                   value = QuilAODispatchValue(com::Query<IDispatch>(list).get());
               })
        .Caption("Ignore List Working Set")
        .ReadOnly()
        .Attributes({1, 2, 4});
}

void TBaseFactory::GetNameValue(IQuilBase* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(object->GetName());
}

void TBaseFactory::SetNameValue(IQuilBase* object, const QuilAOVariant& value)
{
    object->SetName(QuilAOVariantText(value));
}
