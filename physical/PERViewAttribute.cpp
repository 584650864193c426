#include "physical/PERViewAttribute.h"

#include "model/HistoryManagerIntf.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"

using namespace permembers;

namespace {

TPERViewAttribute* ViewColumnOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TPERViewAttribute*>(base->AsObject()) : nullptr;
}

} // namespace

TPERViewAttribute::TPERViewAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    for (int i = 0; i < 4; ++i)
        FNotOwnedObjects->Add(nullptr);
    FViewAttributes = NewPERList(QStringLiteral("ViewAttributes"));
    FNotOwnedLists->Add(FViewAttributes.get());
}

void* TPERViewAttribute::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERQuotedNameSupport, IPERViewAttributeSource, IPERViewAttribute,
                                     IPERLoadRepair>(this, iid))
        return p;
    return TModelBase::GetInterface(iid);
}

// ---- names ---------------------------------------------------------------------------------------

QString TPERViewAttribute::GetName()
{
    QSet<GUID> visited;
    return NameVisiting(visited);
}

QString TPERViewAttribute::NameVisiting(QSet<GUID>& visited)
{
    if (!FAlias.isEmpty()) return FAlias;
    visited.insert(FBaseId);
    if (const auto source = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute)) {
        TPERViewAttribute* column = ViewColumnOf(source.get());
        if (!column) return source->GetName();
        if (!visited.contains(column->GetId())) return column->NameVisiting(visited);
    }
    if (!FExpression.isEmpty()) return FExpression;
    return TModelBase::GetName();
}

QString TPERViewAttribute::GetColumnName()
{
    QSet<GUID> visited;
    return ColumnNameVisiting(visited);
}

QString TPERViewAttribute::ColumnNameVisiting(QSet<GUID>& visited)
{
    if (!FAlias.isEmpty()) return FAlias;
    visited.insert(FBaseId);
    if (const auto source = PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute)) {
        TPERViewAttribute* column = ViewColumnOf(source.get());
        if (!column) {
            const auto named = com::Query<IPERViewAttributeSource>(source);
            return named ? named->GetColumnName() : source->GetName();
        }
        if (!visited.contains(column->GetId())) return column->ColumnNameVisiting(visited);
    }
    return FExpression;
}

void TPERViewAttribute::SetName(const QString& name)
{
    // The stored name is what the renamer log keeps, not the computed one.
    const QString stored = TModelBase::GetName();
    if (IsRenameLogged() && name.trimmed() != stored && !stored.isEmpty() && !FTempObj &&
        !IsGeneratedDefaultName(stored, GetDefaultObjectName())) {
        const auto model = PERModelOf(this);
        const auto log = model ? model->GetRenamerLog() : nullptr;
        if (log && log->IndexOfId(FBaseId) < 0) log->Add(stored, FBaseId);
    }
    TModelBase::SetName(name);
}

QString TPERViewAttribute::GetQuotedNameFor(IUnknown* generator)
{
    return QuotedNameFor(GetName(), generator);
}

QString TPERViewAttribute::GetQuotedFullNameFor(IUnknown* generator)
{
    return QuotedFullNameFor(this, GetName(), generator);
}

QString TPERViewAttribute::GetQuotedFullName()
{
    return GetQuotedFullNameFor(DefaultCodeGeneratorOf(this).get());
}

QString TPERViewAttribute::GetQuotedName()
{
    return GetQuotedNameFor(DefaultCodeGeneratorOf(this).get());
}

// ---- references ----------------------------------------------------------------------------------

com::Ptr<IPERViewAttributeSource> TPERViewAttribute::GetAttribute()
{
    return PERSlotAs<IPERViewAttributeSource>(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute);
}

void TPERViewAttribute::SetAttribute(IPERViewAttributeSource* source)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute, source);
}

com::Ptr<IPERRelationView> TPERViewAttribute::GetRelation()
{
    return PERSlotAs<IPERRelationView>(FNotOwnedObjects.get(), PERViewAttributeSlot::Relation);
}

void TPERViewAttribute::SetRelation(IPERRelationView* relation)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Relation, relation);
}

com::Ptr<IQuilBase> TPERViewAttribute::GetViewAttributeOrder()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewAttributeSlot::Order);
}

void TPERViewAttribute::SetViewAttributeOrder(IQuilBase* item)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Order, item);
}

com::Ptr<IQuilBase> TPERViewAttribute::GetViewAttributeGroup()
{
    return PERSlotAs<IQuilBase>(FNotOwnedObjects.get(), PERViewAttributeSlot::Group);
}

void TPERViewAttribute::SetViewAttributeGroup(IQuilBase* item)
{
    PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Group, item);
}

com::Ptr<IPERAttribute> TPERViewAttribute::GetBaseAttribute()
{
    QSet<GUID> visited;
    TPERViewAttribute* column = this;
    while (column) {
        visited.insert(column->GetId());
        const auto source =
            PERSlotAs<IQuilBase>(column->FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute);
        if (!source) return nullptr;
        if (auto attribute = com::Query<IPERAttribute>(source)) return attribute;
        column = ViewColumnOf(source.get());
        if (column && visited.contains(column->GetId())) return nullptr;
    }
    return nullptr;
}

void TPERViewAttribute::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    using namespace PERObjectType;
    switch (object->GetObjectType()) {
    case Attribute:
        PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute, object);
        return;
    case RelationView:
        PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Relation, object);
        return;
    case ViewAttribute:
        if (name == "ViewAttributes")
            AddOnce(FViewAttributes.get(), object);
        else
            PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute, object);
        return;
    case ViewAttributeOrderBy:
        PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Order, object);
        return;
    case ViewAttributeGroup:
        PutPERSlot(FNotOwnedObjects.get(), PERViewAttributeSlot::Group, object);
        return;
    default:
        TModelBase::LinkObject(object, name, flags);
    }
}

void TPERViewAttribute::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (!object) return;
    using namespace PERObjectType;
    const auto clear = [&](int slot) {
        if (SameObject(PERSlotOf(FNotOwnedObjects.get(), slot).get(), object))
            PutPERSlot(FNotOwnedObjects.get(), slot, nullptr);
    };
    // A column already going only lets go of what leaves; it is not deleted a second time (a chain
    // of columns read from a file may lead back to it).
    const auto deleteSelf = [&](int slot) {
        clear(slot);
        if (FDeleteState == 0 && GetOwner()) Delete();
    };
    switch (object->GetObjectType()) {
    case Attribute:
        deleteSelf(PERViewAttributeSlot::Attribute);
        return;
    case RelationView:
        deleteSelf(PERViewAttributeSlot::Relation);
        return;
    case ViewAttribute:
        if (SameObject(PERSlotOf(FNotOwnedObjects.get(), PERViewAttributeSlot::Attribute).get(), object))
            deleteSelf(PERViewAttributeSlot::Attribute);
        else
            RemoveAll(FViewAttributes.get(), object);
        return;
    case ViewAttributeOrderBy:
        clear(PERViewAttributeSlot::Order);
        return;
    case ViewAttributeGroup:
        clear(PERViewAttributeSlot::Group);
        return;
    default:
        TModelBase::DoRemoveObjectLink(object, name, flag);
    }
}

void TPERViewAttribute::CloneInto(IQuilBase* target)
{
    TModelBase::CloneInto(target);
    const auto copy = com::Query<IPERViewAttribute>(target);
    if (!copy) return;
    copy->SetAttribute(GetAttribute().get());
    copy->SetRelation(GetRelation().get());
}

bool TPERViewAttribute::CheckValidity()
{
    const bool valid = TModelBase::CheckValidity();
    const auto fileIn = [this](IQuilList* list) {
        if (list && !list->GetById(FBaseId)) list->Add(Self());
    };
    if (const auto relation = GetRelation()) fileIn(relation->GetViewAttributes().get());
    if (const auto source = GetAttribute()) fileIn(source->GetViewAttributes().get());
    return valid;
}

// ---- ORDER BY and GROUP BY items -----------------------------------------------------------------

TPERViewAttributeWrapper::TPERViewAttributeWrapper(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERBase(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
}

void* TPERViewAttributeWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERViewAttributeWrapper, IPERLoadRepair>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

com::Ptr<IPERViewAttribute> TPERViewAttributeWrapper::GetAttribute()
{
    return PERSlotAs<IPERViewAttribute>(FNotOwnedObjects.get(), 0);
}

void TPERViewAttributeWrapper::SetAttribute(IPERViewAttribute* column)
{
    PutPERSlot(FNotOwnedObjects.get(), 0, column);
}

QString TPERViewAttributeWrapper::GetName()
{
    const auto column = GetAttribute();
    return column ? column->GetName() : QString();
}

void TPERViewAttributeWrapper::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    BeforeChange(2);
    if (object->GetObjectType() == PERObjectType::ViewAttribute)
        PutPERSlot(FNotOwnedObjects.get(), 0, object);
    else
        TPERBase::LinkObject(object, name, flags);
}

void TPERViewAttributeWrapper::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name,
                                                  std::int32_t flag)
{
    BeforeChange(2);
    if (!object || object->GetObjectType() != PERObjectType::ViewAttribute) {
        TPERBase::DoRemoveObjectLink(object, name, flag);
        return;
    }
    if (!SameObject(PERSlotOf(FNotOwnedObjects.get(), 0).get(), object)) return;
    PutPERSlot(FNotOwnedObjects.get(), 0, nullptr);
    if (FDeleteState == 0 && GetOwner()) Delete();
}

void TPERViewAttributeWrapper::AssignProperties(IQuilBase* source)
{
    TPERBase::AssignProperties(source);
    if (const auto wrapper = com::Query<IPERViewAttributeWrapper>(source))
        SetAttribute(wrapper->GetAttribute().get());
}

bool TPERViewAttributeWrapper::CheckValidity()
{
    const bool valid = TPERBase::CheckValidity();
    const bool order = ColumnSlot() == PERViewAttributeSlot::Order;
    const auto itemOf = [order](IPERViewAttribute* column) {
        return order ? column->GetViewAttributeOrder() : column->GetViewAttributeGroup();
    };
    if (!GetAttribute()) {
        // The column of the view whose position names this item takes it back; the first one
        // found wins.
        const auto view = com::Query<IPERView>(GetOwner());
        const auto columns = view ? view->GetViewAttributes() : nullptr;
        for (int i = 0; columns && i < columns->GetCount(); ++i) {
            const auto column = ItemAs<IPERViewAttribute>(columns.get(), i);
            if (column && IdOf(itemOf(column.get()).get()) == FBaseId) {
                SetAttribute(column.get());
                break;
            }
        }
        if (!GetAttribute()) {
            if (GetOwner()) Delete();
            return false;
        }
    }
    const auto column = GetAttribute();
    if (!itemOf(column.get())) {
        if (order)
            column->SetViewAttributeOrder(Self());
        else
            column->SetViewAttributeGroup(Self());
    }
    return valid;
}

void* TPERViewAttributeOrderBy::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERViewAttributeOrderBy>(this, iid)) return p;
    return TPERViewAttributeWrapper::GetInterface(iid);
}

void* TPERViewAttributeGroup::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERViewAttributeGroup>(this, iid)) return p;
    return TPERViewAttributeWrapper::GetInterface(iid);
}

QString TPERViewAttributeGroup::GetName()
{
    const auto column = GetAttribute();
    if (!column) return QString();
    if (const auto source = column->GetAttribute()) return source->GetName();
    return column->GetName();
}

// ---- script members ------------------------------------------------------------------------------

namespace {

template <class I, com::Ptr<IQuilBase> (I::*Get)()>
void GetViewObjectOf(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = DispatchOf((FaceOf<I>(object).get()->*Get)());
}

} // namespace

void TPERViewAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using A = IPERViewAttribute;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Attribute"));
    r.Function("QuotedName", "{09D83E74-8B51-4235-86D8-9E876E2654EE}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(FaceOf<A>(call.Object)->GetQuotedName());
               });
    r.Function("QuotedName", "{05FD2E2F-5272-4408-A263-39C67E731DEC}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(
                       FaceOf<A>(call.Object)->GetQuotedNameFor(call.Params[0].DispatchValue.get()));
               })
        .Param("Generator", Dispatch);
    r.Property("Alias", "{2D02AF4D-75C9-4167-9723-EA021A80DEEA}", WideString, &GetText<A, &A::GetAlias>,
               &SetText<A, &A::SetAlias>)
        .Caption("Alias")
        .Attributes({1, 3, 43});
    r.Property("Expression", "{2B54E9E2-8746-4E88-A7FB-FCF3D6A06F05}", WideString,
               &GetText<A, &A::GetExpression>, &SetText<A, &A::SetExpression>)
        .Caption("Expression")
        .Attributes({1, 3, 43});
    r.Property(
         "Attribute", "{4F3E0E86-286A-4E97-9F0A-DAA5235B57A0}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<A>(object)->GetAttribute());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<A>(object)->SetAttribute(ArgAs<IPERViewAttributeSource>(value).get());
         })
        .Caption("Attribute")
        .Attributes({1, 4})
        .AllowedFactories({"TPERAttributeFactory", "TPERViewAttributeFactory"});
    r.Property(
         "Relation", "{54B21024-EFE0-4039-8F79-825572273290}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<A>(object)->GetRelation());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<A>(object)->SetRelation(ArgAs<IPERRelationView>(value).get());
         })
        .Caption("Relation")
        .Attributes({1, 4})
        .AllowedFactories({"TPERRelationViewFactory"});
    r.Property("ViewAttributes", "{6D1CC86A-7BE6-499C-8A3D-F8C13B146DC3}", Dispatch,
               &GetList<IPERViewAttributeSource, &IPERViewAttributeSource::GetViewAttributes>)
        .Caption("ViewAttributes")
        .ReadOnly()
        .Attributes({1, 2, 4})
        .AllowedFactories({"TPERViewAttributeFactory"});
    r.Property("ViewAttributeOrder", "{6CCA18EA-528D-41C6-A344-2AB38484EF4B}", Dispatch,
               &GetViewObjectOf<A, &A::GetViewAttributeOrder>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   FaceOf<A>(object)->SetViewAttributeOrder(ArgAs<IQuilBase>(value).get());
               })
        .Caption("ViewAttributeOrder")
        .Attributes({1, 4})
        .AllowedFactories({"TPERViewAttributeOrderByFactory"});
    r.Property("ViewAttributeGroup", "{C5820E4D-4302-4EF7-82CE-6ACD00552D17}", Dispatch,
               &GetViewObjectOf<A, &A::GetViewAttributeGroup>,
               [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                   FaceOf<A>(object)->SetViewAttributeGroup(ArgAs<IQuilBase>(value).get());
               })
        .Caption("ViewAttributeGroup")
        .Attributes({1, 4})
        .AllowedFactories({"TPERViewAttributeGroupFactory"});
}

void TPERViewAttributeWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using W = IPERViewAttributeWrapper;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Attribute Wrapper"));
    r.Property(
         "Attribute", "{FF0AC53D-6117-4B3A-A7EC-27A1B1B859FC}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<W>(object)->GetAttribute());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<W>(object)->SetAttribute(ArgAs<IPERViewAttribute>(value).get());
         })
        .Caption("Attribute")
        .Attributes({1, 4})
        .AllowedFactories({"TPERViewAttributeFactory"});
}

void TPERViewAttributeOrderByFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using O = IPERViewAttributeOrderBy;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Attribute Order By"));
    r.Property("Descending", "{0AEFB18B-4938-4CA1-B910-3B53D9337720}", Boolean,
               &GetFlag<O, &O::GetDescending>, &SetFlag<O, &O::SetDescending>)
        .Caption("Descending")
        .Attributes({1, 3, 43});
}

void TPERViewAttributeGroupFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Attribute Group"));
}
