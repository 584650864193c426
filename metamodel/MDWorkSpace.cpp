#include "metamodel/MDWorkSpace.h"

#include "core/QuilList.h"
#include "metamodel/MDBase.h"
#include "model/LinkObject.h"
#include "model/RootBase.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"

using namespace mdmembers;

namespace {

constexpr std::int32_t kMDCream = 15793151;
constexpr std::int32_t kMDNoteLineType = 1003;

void AnnounceMDDiagramObject(IUnknown* object)
{
    if (const auto base = com::Query<IQuilBase>(object)) base->NotifyRootKind(ObjectMessageKind::Created);
}

} // namespace

TMDWorkSpace::TMDWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName)
    : TWorkSpace(owner, scriptClassName)
{
    FAutoFill = true;
    FDisplayMode = 4;
    SetBackgroundColor(kMDCream);
}

void* TMDWorkSpace::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IMDWorkSpace>(this, iid)) return p;
    return TWorkSpace::GetInterface(iid);
}

com::Ptr<IQuilBase> TMDWorkSpace::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (auto object = TWorkSpace::CreateNewObjectByFactory(objectType, factoryName, temp, init))
        return object;
    switch (objectType) {
    case MDObjectType::ShapeClass:
        return CreateObjectOfClass(BaseClassOf<TWorkSpaceShapeMDClass>(), temp, init, factoryName);
    case MDObjectType::LineAssociation:
        return CreateObjectOfClass(BaseClassOf<TWorkSpaceLineMDAssociation>(), temp, init, factoryName);
    case MDObjectType::LineGeneralization:
        return CreateObjectOfClass(BaseClassOf<TWorkSpaceLineMDGeneralization>(), temp, init, factoryName);
    default:
        return nullptr;
    }
}

void TMDWorkSpace::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case MDObjectType::ShapeClass:
        GetShapes()->Add(object);
        break;
    case MDObjectType::LineAssociation:
    case MDObjectType::LineGeneralization:
        GetLines()->Add(object);
        break;
    default:
        TWorkSpace::AddChildToList(object);
        break;
    }
}

bool TMDWorkSpace::IsShapeType(std::int32_t objectType)
{
    return objectType == MDObjectType::ShapeClass || objectType == WorkSpaceObjectType::ShapeNote;
}

bool TMDWorkSpace::IsLineType(std::int32_t objectType)
{
    return objectType == MDObjectType::LineAssociation || objectType == MDObjectType::LineGeneralization ||
           objectType == WorkSpaceObjectType::LineNote;
}

std::int32_t TMDWorkSpace::WorkSpaceTypeForObjectType(std::int32_t objectType)
{
    switch (objectType) {
    case MDObjectType::Class:
        return MDObjectType::ShapeClass;
    case MDObjectType::Association:
        return MDObjectType::LineAssociation;
    case MDObjectType::Generalization:
        return MDObjectType::LineGeneralization;
    default:
        return TWorkSpace::WorkSpaceTypeForObjectType(objectType);
    }
}

std::int32_t TMDWorkSpace::GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    if (type == MDObjectType::Class) {
        isShape = true;
        return MDObjectType::ShapeClass;
    }
    if (type == MDObjectType::Association || type == MDObjectType::Generalization) {
        isShape = false;
        return type == MDObjectType::Association ? MDObjectType::LineAssociation
                                                 : MDObjectType::LineGeneralization;
    }
    return TWorkSpace::GetWorkSpaceObjectTypeFor(object, isShape);
}

com::Ptr<IWorkSpaceLine> TMDWorkSpace::NewWorkSpaceLineForLinkType(std::int32_t linkObjectType,
                                                                   IQuilBase* shape1, IQuilBase* shape2)
{
    std::int32_t lineType = 0;
    if (linkObjectType == kMDNoteLineType) lineType = WorkSpaceObjectType::LineNote;
    if (linkObjectType == MDObjectType::Association) lineType = MDObjectType::LineAssociation;
    if (linkObjectType == MDObjectType::Generalization) lineType = MDObjectType::LineGeneralization;
    return NewWorkSpaceLineOfType(lineType, shape1, shape2);
}

void TMDWorkSpace::SetAutoFill(bool value)
{
    if (value) AddAllObjects(false, com::CreateGuid());
    FAutoFill = value;
}

void TMDWorkSpace::AddAllObjects(bool replace, const GUID& transactionId)
{
    const auto model = MDModelOf(Self());
    if (!model) return;
    if (replace) {
        for (int i = GetLines()->GetCount() - 1; i >= 0; --i)
            if (const auto line = com::Query<IQuilBase>(GetLines()->Get(i))) line->Delete();
        for (int i = GetShapes()->GetCount() - 1; i >= 0; --i)
            if (const auto shape = com::Query<IQuilBase>(GetShapes()->Get(i))) shape->Delete();
    }
    const auto classes = model->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(classes->Get(i));
        if (!object || FindShapeByParentBaseId(object->GetId())) continue;
        const auto shape = NewWorkSpaceShape(MDObjectType::ShapeClass, object.get());
        if (!shape) continue;
        shape->SetShapeLeft(100 + WorkSpaceRandomBelow(800));
        shape->SetShapeTop(100 + WorkSpaceRandomBelow(800));
        AnnounceMDDiagramObject(shape.get());
    }
    AddMissingLines(transactionId);
}

void TMDWorkSpace::FillRelationships(const GUID& transactionId, IQuilList*)
{
    AddMissingLines(transactionId);
}

void TMDWorkSpace::AddLinkLines(IQuilList* links, std::int32_t lineType, const GUID&)
{
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = com::Query<IQuilLinkObject>(links->Get(i));
        const auto object = com::Query<IQuilBase>(link);
        if (!link || !object || FindLineByParentBaseId(object->GetId())) continue;
        const auto o1 = link->GetO1();
        const auto o2 = link->GetO2();
        const auto shape1 = o1 ? FindShapeByParentBaseId(o1->GetId()) : nullptr;
        const auto shape2 = o2 ? FindShapeByParentBaseId(o2->GetId()) : nullptr;
        if (!shape1 || !shape2) continue;
        const auto line = NewWorkSpaceLineOfType(lineType, com::Query<IQuilBase>(shape1).get(),
                                                 com::Query<IQuilBase>(shape2).get());
        if (!line) continue;
        line->SetParentBase(object.get());
        AnnounceMDDiagramObject(line.get());
    }
}

void TMDWorkSpace::AddMissingLines(const GUID& transactionId)
{
    const auto model = MDModelOf(Self());
    if (!model) return;
    AddLinkLines(model->GetAssociations().get(), MDObjectType::LineAssociation, transactionId);
    AddLinkLines(model->GetGeneralizations().get(), MDObjectType::LineGeneralization, transactionId);
}

void TMDWorkSpace::AutoLayout(std::int32_t kind, std::int32_t width, std::int32_t height,
                              std::int32_t lineMode)
{
    ClearAllLinePoints();
    const auto engine = CreateAutoLayoutEngine(kind);
    if (!engine) return;
    LayoutShapes(engine.get(), TWorkSpaceArea{0, 0, width, height}, GetShapes().get(), lineMode, QString());
}

void TMDWorkSpaceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using W = IMDWorkSpace;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDWorkSpaceFactory"));
    r.Property("DisplayMode", "{B7D7FA9D-CC92-4B78-9E16-E8A8B4DD7274}", Integer,
               &MDIntGet<W, &W::GetDisplayMode>, &MDIntSet<W, &W::SetDisplayMode>)
        .Attributes({cp_store});
    r.Property("DisplayDataTypes", "{FA09163E-3558-44FF-A0C9-BE5E7B050CC7}", Boolean,
               &MDBoolGet<W, &W::GetDisplayDataTypes>, &MDBoolSet<W, &W::SetDisplayDataTypes>)
        .Attributes({cp_store});
    r.Property(
         "AutoFill", "{BC4A6D4D-4B06-4817-B934-ED4B1F6BA66F}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(CheckedCast<TMDWorkSpace>(object).GetAutoFill());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             bool flag = false;
             if (MDBooleanOf(value, flag)) CheckedCast<TMDWorkSpace>(object).StoreAutoFill(flag);
         })
        .Attributes({cp_store});
}

// ---- class shape ------------------------------------------------------------------------------------

void* TWorkSpaceShapeMDClass::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpaceShapeCategory>(this, iid)) return p;
    return TWorkSpaceShape::GetInterface(iid);
}

std::int32_t TWorkSpaceShapeMDClass::GetBrushColor()
{
    const auto shown = com::Query<IMDClass>(FParentBase);
    if (shown && shown->HasCategory()) return shown->GetCategoryColor();
    return TWorkSpaceShape::GetBrushColor();
}

void TWorkSpaceShapeMDClass::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    const auto current = com::Query<IMDWorkSpace>(FOwner);
    const auto next = com::Query<IMDWorkSpace>(newWorkSpace);
    if (!FFormatLocked && current && next) {
        if (FDisplayDataTypes == current->GetDisplayDataTypes())
            FDisplayDataTypes = next->GetDisplayDataTypes();
        if (FDisplayMode == current->GetDisplayMode()) FDisplayMode = next->GetDisplayMode();
    }
    TWorkSpaceShape::ApplyWorkSpaceFormatChange(newWorkSpace);
}

GUID TWorkSpaceShapeMDClass::GetCategoryId()
{
    const auto shown = com::Query<ICategorySupport>(FParentBase);
    const auto category = shown ? shown->GetCategory() : nullptr;
    return category ? category->GetId() : com::NullGuid;
}

void TWorkSpaceShapeMDClassFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TWorkSpaceShapeMDClassFactory"));
    r.Property(
         "DisplayMode", "{8F06F6AC-C3D2-4BF3-ABF7-210CE60C4041}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<TWorkSpaceShapeMDClass>(object).GetDisplayMode());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (MDIntegerOf(value, number))
                 CheckedCast<TWorkSpaceShapeMDClass>(object).SetDisplayMode(number);
         })
        .Attributes({cp_store});
    r.Property(
         "DisplayDataTypes", "{D5BAA6C6-1946-4D1C-A8CE-1E55042B95B4}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(CheckedCast<TWorkSpaceShapeMDClass>(object).GetDisplayDataTypes());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             bool flag = false;
             if (MDBooleanOf(value, flag))
                 CheckedCast<TWorkSpaceShapeMDClass>(object).SetDisplayDataTypes(flag);
         })
        .Attributes({cp_store});
}
