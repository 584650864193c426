#include "model/common/NoteShapes.h"

#include "model/ModelBaseServices.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "scripting/InvalidCast.h"

namespace {

IWorkspaceLineNote* LineNoteOf(TQuilAO* object)
{
    return &CheckedCast<IWorkspaceLineNote>(object);
}

} // namespace

// ---- TWorkSpaceLineNote -------------------------------------------------------------------------

void* TWorkSpaceLineNote::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkspaceLineNote>(this, iid)) return p;
    return TWorkSpaceLine::GetInterface(iid);
}

void TWorkSpaceLineNote::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    // Asked before the removal forgets the end shapes.
    const bool byEndShape = sender && ((FWorkSpaceShape1 && FWorkSpaceShape1->GetId() == sender->GetId()) ||
                                       (FWorkSpaceShape2 && FWorkSpaceShape2->GetId() == sender->GetId()));
    TWorkSpaceLine::Remove(sender);
    if (!byEndShape) return;
    if (const auto noteLine = GetParentBase()) noteLine->Remove(nullptr);
}

void TWorkSpaceLineNote::TakeWorkSpaceFormat()
{
    const auto workSpace = CheckedWorkSpace();
    FEndType1 = workSpace->GetEndType1();
    FEndType2 = workSpace->GetEndType2();
    TWorkSpaceLine::TakeWorkSpaceFormat();
}

void TWorkSpaceLineNote::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    if (!FFormatLocked && newWorkSpace) {
        const auto current = CheckedWorkSpace();
        if (FEndType1 == current->GetEndType1()) FEndType1 = newWorkSpace->GetEndType1();
        if (FEndType2 == current->GetEndType2()) FEndType2 = newWorkSpace->GetEndType2();
    }
    TWorkSpaceLine::ApplyWorkSpaceFormatChange(newWorkSpace);
}

void TWorkSpaceLineNote::BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force)
{
    if (!FFormatLocked) {
        const auto current = CheckedWorkSpace();
        if (FEndType1 == current->GetEndType1() || FEndType2 == current->GetEndType2()) force = true;
    }
    TWorkSpaceLine::BeforeWorkSpaceFormatChange(newWorkSpace, force);
}

// ---- shapes that always show a model's own object ------------------------------------------------

// After the shape's own step the shape shows the model's object, whatever was stored. The stored id
// is replaced first, so the shape enters the workspace's index under the id it really shows.
template <class Shape> void ConsolidateShowing(Shape& shape, IQuilBase* shown)
{
    if (shown) shape.FParentBaseId = shown->GetId();
    shape.TWorkSpaceShape::ConsolidateReferences();
    if (!shown || com::SameObject(shape.GetParentBase().get(), shown)) return;
    shape.SetParentBase(shown);
    shape.IndexByParentBaseId();
}

void TWorkSpaceShapeCategories::ConsolidateReferences()
{
    const auto model = com::Query<IModel>(GetRoot());
    ConsolidateShowing(*this, model ? model->GetCategoriesObject().get() : nullptr);
}

void TWorkSpaceShapeModelTitle::ConsolidateReferences()
{
    const auto model = com::Query<IModel>(GetRoot());
    ConsolidateShowing(*this, model ? model->GetModelTitle().get() : nullptr);
}

// ---- script members ----------------------------------------------------------------------------

void TWorkSpaceShapeNoteFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Note Shortcut"));
}

void TWorkSpaceShapeCategoriesFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Categories Shortcut"));
}

void TWorkSpaceShapeModelTitleFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Model Title Shortcut"));
}

void TWorkSpaceLineNoteFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Note Line Shortcut"));
    r.Property(
         "EndType1", "{BCC84AE2-B3CE-4A8E-9EA8-ACF8FA953A99}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(LineNoteOf(object)->GetEndType1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineNoteOf(object)->SetEndType1(value.IntValue);
         })
        .Caption("EndType1")
        .Attributes({1, 3, 43});
    r.Property(
         "EndType2", "{28A9689D-6A01-470E-82B8-1AA733B660F9}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(LineNoteOf(object)->GetEndType2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineNoteOf(object)->SetEndType2(value.IntValue);
         })
        .Caption("EndType2")
        .Attributes({1, 3, 43});
}
