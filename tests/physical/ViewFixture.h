#pragma once
// Views over tables for the physical tests: view relationships drawn as the model draws them, and
// columns linked on both sides as the view's edit object links them.

#include "TableFixture.h"

#include "model/persistence/FormatterModelXML.h"
#include "physical/PERLists.h"
#include "physical/PERViewIntf.h"

namespace phystest {

inline com::Ptr<IPERView> NewView(TPERModel* model, const QString& name)
{
    return com::Query<IPERView>(AsBase(model)->CreateNewObject(PERObjectType::View, name));
}

// The view selects from the source (a table or a view).
inline com::Ptr<IPERRelationView> SelectFrom(TPERModel* model, IQuilBase* view, IQuilBase* source)
{
    return com::Query<IPERRelationView>(
        model->CreateLinkObjectNotify(source, view, nullptr, PERObjectType::RelationView));
}

// A view column through the relationship from the source column (either may be nil), with an
// alias and an expression; both sides of each reference are filed.
inline com::Ptr<IPERViewAttribute> AddViewColumn(IPERView* view, IPERRelationView* relation,
                                                 IQuilBase* source, const QString& alias = QString(),
                                                 const QString& expression = QString())
{
    const auto column =
        com::Query<IPERViewAttribute>(view->CreateNewObject(PERObjectType::ViewAttribute, QString()));
    column->SetAlias(alias);
    column->SetExpression(expression);
    if (source) {
        column->LinkObject(source, QByteArray(), 0);
        source->LinkObject(column.get(), QByteArray("ViewAttributes"), 0);
    }
    if (relation) {
        column->LinkObject(relation, QByteArray(), 0);
        relation->LinkObject(column.get(), QByteArray(), 0);
    }
    return column;
}

// An ORDER BY (2038) or GROUP BY (2039) item of the column, linked both ways.
inline com::Ptr<IQuilBase> AddClauseItem(IPERView* view, IPERViewAttribute* column, std::int32_t type)
{
    const auto item = view->CreateNewObject(type, QString());
    item->LinkObject(column, QByteArray(), 0);
    column->LinkObject(item.get(), QByteArray(), 0);
    return item;
}

inline QString PhysicalModelText(IQuilBase* model)
{
    const auto formatter = Create<TFormatterModelXML>();
    formatter->SetIndentedOutput(true);
    formatter->Serialize(com::Query<IQuilBaseSerializable>(model).get());
    return formatter->GetIndentedText();
}

} // namespace phystest
