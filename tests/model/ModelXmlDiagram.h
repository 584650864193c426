#pragma once
// A diagram model of the test diagram kind for the model file tests and benchmark: two workspaces
// and a sub-workspace, entity shapes and link lines with inner points.

#include "tests/model/WorkSpaceFixtures.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOVariant.h"

#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QPoint>
#include <QString>

namespace modelxmltest {

// The test diagram model with its entities and links stored in the file.
class TWSFileModelFactory : public TModelFactory {
    ZMR_QUILAO_FACTORY(TWSFileModelFactory, TModelFactory, "WSFileModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Entities", "{6A200000-0000-0000-0000-000000000001}", QuilAOType::Dispatch,
                   [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                       value = ListValue(object, &wstest::TWSModel::GetEntities);
                   })
            .ReadOnly()
            .Attributes({1, 2});
        r.Property("Links", "{6A200000-0000-0000-0000-000000000002}", QuilAOType::Dispatch,
                   [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                       value = ListValue(object, &wstest::TWSModel::GetLinks);
                   })
            .ReadOnly()
            .Attributes({1, 2});
    }

private:
    static QuilAOVariant ListValue(TQuilAO* object, com::Ptr<IQuilList> (wstest::TWSModel::*list)())
    {
        auto* model = dynamic_cast<wstest::TWSModel*>(object);
        return QuilAODispatchValue(com::Query<IDispatch>(model ? (model->*list)() : nullptr).get());
    }
};

class TWSFileModel : public wstest::TWSModel {
public:
    using TWSModel::TWSModel;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWSFileModelFactory::StaticClass();
    }
    // Loading attaches the definition without the default objects of new models: the file brings
    // its own.
    void AttachModelDef(IModelDef* modelDef)
    {
        FModelDef = modelDef;
        FModelDefId = modelDef ? modelDef->GetId() : com::NullGuid;
    }
};

// Draws the link between the shapes of its ends on the workspace: two end points and two inner
// points.
inline void DrawLink(IWorkSpace* workSpace, IQuilBase* link, int row)
{
    const auto line = workSpace->CreateWorkspaceLineByParentobject(link, wstest::kLineType);
    if (!line) return;
    line->ClearPoints();
    line->AddPoint(QPoint(50 + 7 * row, 200));
    line->AddPoint(QPoint(100 + 7 * row, 400 + 13 * row));
    line->AddPoint(QPoint(300 + 7 * row, 400 + 13 * row));
    line->AddPoint(QPoint(350 + 7 * row, 200));
}

// "Main" shows `shapes` entities in a grid, each linked to the one before it; "Second" shows the
// first three with their links; the sub-workspace "Detail" of "Main" the first two.
inline void FillDiagram(wstest::TWSModel* model, int shapes)
{
    const auto main = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Main")));
    const auto second = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Second")));
    const auto detail = com::Query<IWorkSpaceRecursive>(main)->NewSubWorkSpace(QStringLiteral("Detail"));
    com::Ptr<IQuilBase> previous;
    for (int i = 0; i < shapes; ++i) {
        const auto entity = model->NewEntity(QStringLiteral("Entity %1").arg(i));
        main->AddShapeForObjectAt(200 + (i % 100) * 600, 200 + (i / 100) * 500, wstest::kShapeType,
                                  entity->GetId());
        if (i < 3) second->AddShapeForObjectAt(100 + i * 700, 150, wstest::kShapeType, entity->GetId());
        if (i < 2) detail->AddShapeForObjectAt(300 + i * 900, 300, wstest::kShapeType, entity->GetId());
        if (previous) {
            const auto link = model->NewLink(previous.get(), entity.get());
            DrawLink(main.get(), link.get(), i);
            if (i < 3) DrawLink(second.get(), link.get(), i);
            if (i < 2) DrawLink(detail.get(), link.get(), i);
        }
        previous = entity;
    }
}

} // namespace modelxmltest
