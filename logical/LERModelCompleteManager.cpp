#include "logical/LERModelCompleteManager.h"

#include "core/QuilList.h"
#include "logical/LERIntf.h"
#include "logical/LERModel.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

namespace {

// The lines attached to the shape, in the shape's order.
std::vector<com::Ptr<IWorkSpaceLine>> LinesAt(IWorkSpaceShape* shape)
{
    std::vector<com::Ptr<IWorkSpaceLine>> lines;
    const auto list = shape ? shape->GetLineList() : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto line = com::Query<IWorkSpaceLine>(list->Get(i))) lines.push_back(std::move(line));
    return lines;
}

bool IsInheritanceLine(IWorkSpaceLine* line)
{
    const std::int32_t type = line ? line->GetObjectType() : 0;
    return type == LERObjectType::LineInheritanceParent || type == LERObjectType::LineInheritanceChild;
}

} // namespace

com::Ptr<IWorkSpaceShape> TLERModelCompleteManager::CopyShape(IWorkSpaceShape* source)
{
    if (source && source->GetObjectType() == LERObjectType::ShapeInheritance)
        for (const auto& line : LinesAt(source))
            if (IsInheritanceLine(line.get()) && !IsSelected(line->GetId())) QueueLine(line.get());
    return TModelCompleteManager::CopyShape(source);
}

com::Ptr<IWorkSpaceLine> TLERModelCompleteManager::CopyLine(IWorkSpaceLine* source, IWorkSpaceShape* shape1,
                                                            IWorkSpaceShape* shape2)
{
    auto copy = TModelCompleteManager::CopyLine(source, shape1, shape2);
    if (!copy) return copy;
    const std::int32_t type = source->GetObjectType();
    const auto inheritanceShape = source->GetWorkSpaceShape2();
    if (type == LERObjectType::LineInheritanceParent) {
        for (const auto& child : LinesAt(inheritanceShape.get())) {
            if (child->GetObjectType() != LERObjectType::LineInheritanceChild) continue;
            if (!FindCopyId(child->GetId()).isNull()) continue;
            const auto entityShape = MapShape(child->GetWorkSpaceShape1().get());
            CopyLine(child.get(), entityShape.get(), shape2);
        }
    } else if (type == LERObjectType::LineInheritanceChild) {
        for (const auto& parent : LinesAt(inheritanceShape.get())) {
            if (parent->GetObjectType() != LERObjectType::LineInheritanceParent) continue;
            if (!FindCopyId(parent->GetId()).isNull()) continue;
            const auto entityShape = MapShape(parent->GetWorkSpaceShape1().get());
            const auto placed = MapShape(inheritanceShape.get());
            NewLineCopy(parent.get(), entityShape.get(), placed.get());
        }
    }
    return copy;
}

com::Ptr<IModelCompleteManager> TLERModel::CreateModelCompleteManager()
{
    return com::Ptr<IModelCompleteManager>(Create<TLERModelCompleteManager>().get());
}
