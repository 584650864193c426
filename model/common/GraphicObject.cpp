#include "model/common/GraphicObject.h"

#include "core/QuilList.h"
#include "model/Model.h"
#include "model/QuilListOfLists.h"
#include "model/common/GraphicImage.h"

namespace {

template <class I> I* As(TQuilAO* object)
{
    return dynamic_cast<I*>(object);
}

GUID GraphicItemIdOf(IUnknown* item)
{
    const auto core = com::Query<IQuilBaseCore>(item);
    return core ? core->GetId() : com::NullGuid;
}

} // namespace

// ---- TNoteLineLinks ------------------------------------------------------------------------------

TNoteLineLinks::TNoteLineLinks(IQuilList* notOwnedLists)
{
    FList = Create<TQuilNamedObjectList>().get();
    FList->SetName(QStringLiteral("NoteLines"));
    if (notOwnedLists) notOwnedLists->Add(FList.get());
}

bool TNoteLineLinks::IsNoteLine(IQuilBase* object)
{
    return object && object->GetObjectType() == ModelObjectType::NoteLine;
}

com::Ptr<IQuilList> TNoteLineLinks::NoteLinesOf(IQuilBase* object)
{
    if (const auto parent = com::Query<IModelShapeParent>(object)) return parent->GetNoteLines();
    if (const auto image = com::Query<IImage>(object)) return image->GetNoteLines();
    return nullptr;
}

void TNoteLineLinks::LinkObject(TBase& holder, IQuilBase* object)
{
    if (!object) return;
    holder.BeforeChange(2);
    if (IsNoteLine(object)) FList->Add(object);
}

void TNoteLineLinks::RemoveLink(TBase& holder, IQuilBase* object)
{
    if (!object) return;
    holder.BeforeChange(2);
    if (!IsNoteLine(object)) return;
    const GUID id = object->GetId();
    for (int i = FList->GetCount() - 1; i >= 0; --i)
        if (GraphicItemIdOf(FList->Get(i).get()) == id) FList->Delete(i);
}

void TNoteLineLinks::UnlinkObject(TBase& holder, IQuilBase* object)
{
    if (!IsNoteLine(object)) return;
    const com::Ptr<IQuilBase> keep(object);
    holder.RemoveObjectLink(object, 0);
    holder.RemoveOwnedById(object->GetId());
}

void TNoteLineLinks::CopyFrom(IQuilBase* source)
{
    const auto lines = NoteLinesOf(source);
    // Copying from oneself must not empty the list it reads.
    if (!lines || lines == FList) return;
    FList->Clear();
    for (int i = 0; i < lines->GetCount(); ++i)
        FList->Add(lines->Get(i).get());
}

void TNoteLineLinks::Clear()
{
    FList->Clear();
}

// ---- TModelShapeParent ---------------------------------------------------------------------------

TModelShapeParent::TModelShapeParent(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName), FNoteLines(FNotOwnedLists.get())
{
}

void* TModelShapeParent::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModelShapeParent>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void TModelShapeParent::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    FNoteLines.LinkObject(*this, object);
}

void TModelShapeParent::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t)
{
    FNoteLines.RemoveLink(*this, object);
}

void TModelShapeParent::UnlinkObject(IQuilBase* object)
{
    FNoteLines.UnlinkObject(*this, object);
}

void TModelShapeParent::CopyAllProperties(IQuilBase* source)
{
    TModelObject::CopyAllProperties(source);
    FNoteLines.CopyFrom(source);
}

void TModelShapeParent::ClearReferenceLists()
{
    TModelObject::ClearReferenceLists();
    FNoteLines.Clear();
}

bool TModelShapeParent::CheckValidity()
{
    const bool valid = TModelObject::CheckValidity();
    // An object on its way out is not removed a second time.
    if (FDeleteState != 0) return valid;
    auto* model = FOwner ? dynamic_cast<TModel*>(FOwner->AsObject()) : nullptr;
    if (!model || model->GetWorkSpaceCount() == 0) return valid;
    // Sub-workspaces count too: an object shown only there is still drawn.
    if (model->IsShownOnAnyWorkSpace(GetId())) return valid;
    Remove(Self());
    return false;
}

// ---- the kinds -----------------------------------------------------------------------------------

TRectangle::TRectangle(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelShapeParent(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Rectangle"));
}

void* TRectangle::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IRectangle>(this, iid)) return p;
    return TModelShapeParent::GetInterface(iid);
}

TEllipse::TEllipse(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelShapeParent(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Ellipse"));
}

void* TEllipse::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IEllipse>(this, iid)) return p;
    return TModelShapeParent::GetInterface(iid);
}

TSimpleText::TSimpleText(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelShapeParent(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Text"));
}

void* TSimpleText::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISimpleText>(this, iid)) return p;
    return TModelShapeParent::GetInterface(iid);
}

TLabel::TLabel(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelShapeParent(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Label"));
}

void* TLabel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ILabel>(this, iid)) return p;
    return TModelShapeParent::GetInterface(iid);
}

// ---- script members ------------------------------------------------------------------------------

void TModelShapeParentFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Model Shape Parent"));
    r.Property("NoteLines", "{CEEFDBFE-CD95-480B-BF61-2615AA80C1EE}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(As<IModelShapeParent>(object)->GetNoteLines());
               })
        .Caption("NoteLines")
        .ReadOnly()
        .Attributes({1, 2, 4});
}

void TRectangleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Rectangle"));
}

void TEllipseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Ellipse"));
}

void TSimpleTextFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Simple Text"));
    r.Property(
         "SimpleText", "{B8E97136-407C-4D08-A528-553EDDECF314}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(As<ISimpleText>(object)->GetSimpleText());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             As<ISimpleText>(object)->SetSimpleText(QuilAOVariantText(value));
         })
        .Caption("SimpleText")
        .Attributes({1, 3, 43});
}

void TLabelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Label"));
    r.Property(
         "Text", "{AF4034F1-EC30-40E0-9E32-D972D08261CD}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(As<ILabel>(object)->GetText());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             As<ILabel>(object)->SetText(QuilAOVariantText(value));
         })
        .Caption("Text")
        .Attributes({1, 3, 43});
}

void TLabelQuadrangleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Label Quadrangle"));
}

void TLabelEllipseFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Label Ellipse"));
}
