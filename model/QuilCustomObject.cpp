#include "model/QuilCustomObject.h"

#include "model/BaseClassesException.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"

namespace {

// The target template of definition's links that is named name.
com::Ptr<IBaseTemplate> TargetNamed(IUnknown* definition, const QByteArray& name)
{
    const auto tpl = com::Query<IBaseTemplate>(definition);
    if (!tpl || name.isEmpty()) return nullptr;
    for (int i = 0; i < tpl->GetLinkCount(); ++i)
        if (const auto link = tpl->GetLink(i))
            if (auto target = link->GetTargetTemplate(); target && target->GetName() == name) return target;
    return nullptr;
}

com::Ptr<IUnknown> CustomDefinitionOf(IQuilBase* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->GetCustomObjectDef() : nullptr;
}

} // namespace

// --- class definition ---

void* TQuilCustomObjectClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCustomObjectClassDef>(this, iid)) return p;
    return TModelGenerableObjectClassDef::GetInterface(iid);
}

void TQuilCustomObjectClassDef::SetDefinitionSource(IUnknown* source)
{
    Inherited::SetDefinitionSource(source);
    if (!source) return;
    // The source kept is the first one given; the object type must be the one of that source.
    if (const auto tpl = com::Query<IBaseTemplate>(GetDefinitionSource()))
        SetObjectType(tpl->GetObjectType());
}

// --- factory ---

void TQuilCustomObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TQuilCustomObjectFactory"));
    r.Procedure("InitForm", "{44A149E7-E98F-44E9-9A22-9231ECBFCC5F}",
                [](TQuilAOFactory* factory, rScriptingParams& call) {
                    const QString name = QStringLiteral("InitForm");
                    // First a package script of the name gets the call; without one the call comes
                    // back here while the offer runs, and the object does the work.
                    if (!factory->RunningMethodNames().contains(name)) {
                        QuilAOVariant result;
                        TQuilAO::InvokeScriptMethod(factory, name, call, result);
                        return;
                    }
                    if (auto* object = dynamic_cast<TQuilCustomObject*>(call.Object))
                        object->InitCustomForm(call.Params[0].DispatchValue.get());
                })
        .Param("CustomForm", QuilAOType::Dispatch);
}

// --- object ---

TQuilCustomObject::TQuilCustomObject(IQuilBase* owner, const QByteArray& scriptClassName,
                                     IUnknown* definition)
    : TModelGenerableObject(owner, scriptClassName)
{
    // Before the class definition is taken (after construction), so that it gets the kind's type.
    FCustomObjectDef = definition;
}

TQuilCustomObject::TQuilCustomObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TQuilCustomObject(owner, scriptClassName,
                        TargetNamed(CustomDefinitionOf(owner).get(), scriptClassName).get())
{
}

void* TQuilCustomObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilCustomObject>(this, iid)) return p;
    return TModelGenerableObject::GetInterface(iid);
}

com::Ptr<IBaseTemplate> TQuilCustomObject::GetTemplate()
{
    return com::Query<IBaseTemplate>(FCustomObjectDef);
}

std::int32_t TQuilCustomObject::GetObjectType()
{
    const auto tpl = GetTemplate();
    return tpl ? tpl->GetObjectType() : 0;
}

QString TQuilCustomObject::GetObjectTypeName()
{
    const auto tpl = GetTemplate();
    return tpl ? QString::fromLatin1(tpl->GetName()) : QString();
}

QString TQuilCustomObject::GetDefaultObjectName()
{
    if (const auto* classDef = dynamic_cast<TQuilCustomObjectClassDef*>(GetClassDef().get()))
        if (!classDef->GetDefaultName().isEmpty()) return classDef->GetDefaultName();
    return QStringLiteral("UserObject");
}

com::Ptr<IQuilBase> TQuilCustomObject::CreateNewObjectByFactory(std::int32_t objectType,
                                                                const QByteArray& factoryName, bool temp,
                                                                bool init)
{
    // The child kind must be one this kind owns in a list: a kind it only refers to belongs to
    // another owner, and a kind it holds singly has no list to go to.
    com::Ptr<IBaseTemplate> childTemplate;
    bool many = false;
    const auto tpl = GetTemplate();
    for (int i = 0; tpl && i < tpl->GetLinkCount() && !childTemplate; ++i) {
        const auto link = tpl->GetLink(i);
        const auto target = link ? link->GetTargetTemplate() : nullptr;
        if (!target || target->GetObjectType() != objectType || !link->GetOwned()) continue;
        const auto opposite = link->GetOpposite();
        childTemplate = target;
        many = opposite && opposite->GetMany();
    }
    if (!childTemplate || !many) RaiseCannotCreateInternal(objectType);
    const QByteArray className = factoryName.isEmpty() ? childTemplate->GetName() : factoryName;
    const auto child = CreateObjectOfClass(BaseClassOf<TQuilCustomObject>(), temp, init, className);
    if (const auto internal = com::Query<_IQuilBaseInternal>(child))
        internal->SetCustomObjectDef(childTemplate.get());
    return child;
}

com::Ptr<IQuilBase> TQuilCustomObject::Clone()
{
    if (!FOwner) return nullptr;
    const auto copy = FOwner->CreateNewObjectInternal(GetObjectType(), true, false);
    if (const auto editable = com::Query<IQuilBaseEditable>(copy)) editable->AssignProperties(Self());
    return copy;
}

com::Ptr<IQuilBase> TQuilCustomObject::CreateChildOfClass(const TBaseClass& cls, IInterfaceList* list,
                                                          bool temp, bool init)
{
    const com::Ptr<TBase> object = cls.CreateEmpty(Self(), QByteArray());
    if (!object) return nullptr;
    const com::Ptr<IQuilBase> child(static_cast<IQuilBase*>(object.get()));
    child->NewId();
    if (temp) return child;
    if (init) child->InitNewObject();
    if (list) list->Add(child.get());
    return child;
}

com::Ptr<IQuilBase> CreateQuilCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className)
{
    const auto tpl = com::Query<IBaseTemplate>(definition);
    if (!tpl) return nullptr;
    const auto object =
        Create<TQuilCustomObject>(owner, className.isEmpty() ? tpl->GetName() : className, definition);
    return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(object.get()));
}
