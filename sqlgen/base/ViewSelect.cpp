// The SELECT statement of a view, assembled from the view's parts.

#include "physical/PERNaming.h"
#include "physical/PERViewIntf.h"
#include "sqlgen/base/PERCodeGeneratorExt.h"

namespace {

template <class T> com::Ptr<T> ItemOf(IQuilList* list, int index)
{
    return com::Query<T>(list->Get(index));
}

bool IsSameObject(IQuilBase* left, IQuilBase* right)
{
    return left && right && left->GetId() == right->GetId();
}

// Whether a source other than the column's own has a column of that name. SQL folds unquoted names,
// so the comparison ignores case: a name qualified once too often is still valid, one too few is not.
bool NameFoundInOtherSource(IPERView* view, IPERRelationView* own, const QString& name)
{
    const auto links = view->GetRelationViews();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = ItemOf<IPERRelationView>(links.get(), i);
        if (!link || IsSameObject(link.get(), own)) continue;
        const auto source = link->GetSource();
        if (!source || IsSameObject(source.get(), view)) continue;
        for (std::int32_t c = 0; c < source->GetAttributeCount(); ++c) {
            const auto column = source->GetAttribute(c);
            if (column && column->GetName().compare(name, Qt::CaseInsensitive) == 0) return true;
        }
    }
    return false;
}

} // namespace

QString TPERCodeGeneratorExt::GeneratedFullName(IQuilBase* object)
{
    const auto qualifier = UseQualifiedNames ? NameQualifierOf(object) : nullptr;
    const QString name = QuoteName(object->GetName());
    return qualifier ? QuoteName(qualifier->GetName()) + QLatin1Char('.') + name : name;
}

QString TPERCodeGeneratorExt::BuildViewSelect(IQuilBase* viewObject)
{
    const auto view = com::Query<IPERView>(viewObject);
    if (!view) return QString();
    const auto links = view->GetRelationViews();
    int sourceCount = 0;
    QStringList from;
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto link = ItemOf<IPERRelationView>(links.get(), i);
        const auto source = link ? link->GetSource() : nullptr;
        if (!source || IsSameObject(source.get(), viewObject)) continue;
        ++sourceCount;
        QString entry = GeneratedFullName(source.get());
        if (!link->GetAlias().isEmpty()) entry += QLatin1Char(' ') + QuoteName(link->GetAlias());
        from << entry;
    }

    // The qualifier of a column taken from a source: its link's alias, else its source's name when
    // another source has a column of the same name. In ORDER BY a column's own alias needs none.
    const auto prefix = [&](IPERViewAttribute* column, bool orderBy) -> QString {
        const auto link = column->GetRelation();
        const auto source = link ? link->GetSource() : nullptr;
        const auto sourceColumn = com::Query<IQuilBase>(column->GetAttribute());
        if (!link || !source) return QString();
        if (orderBy && !column->GetAlias().isEmpty()) return QString();
        if (!link->GetAlias().isEmpty()) return QuoteName(link->GetAlias()) + QLatin1Char('.');
        if (sourceCount > 1 && sourceColumn &&
            NameFoundInOtherSource(view.get(), link.get(), sourceColumn->GetName()))
            return GeneratedFullName(source.get()) + QLatin1Char('.');
        return QString();
    };
    const auto aliasPart = [&](IPERViewAttribute* column) {
        return column->GetAlias().isEmpty() ? QString()
                                            : QStringLiteral(" AS ") + QuoteName(column->GetAlias());
    };

    QStringList columns;
    const auto viewColumns = view->GetViewAttributes();
    for (int i = 0; viewColumns && i < viewColumns->GetCount(); ++i) {
        const auto column = ItemOf<IPERViewAttribute>(viewColumns.get(), i);
        if (!column) continue;
        if (const auto source = com::Query<IQuilBase>(column->GetAttribute()))
            columns << prefix(column.get(), false) + QuoteName(source->GetName()) + aliasPart(column.get());
        else if (!column->GetExpression().isEmpty())
            columns << column->GetExpression() + aliasPart(column.get());
    }

    QString orderBy = view->GetOrderByText();
    if (orderBy.isEmpty()) {
        QStringList items;
        const auto list = view->GetViewAttributesOrderBy();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto item = ItemOf<IPERViewAttributeOrderBy>(list.get(), i);
            const auto column = item ? item->GetAttribute() : nullptr;
            if (!column) continue;
            // An expression column without alias is ordered by its expression.
            const bool named = !column->GetAlias().isEmpty() || column->GetAttribute();
            QString entry =
                prefix(column.get(), true) + (named ? QuoteName(column->GetName()) : column->GetExpression());
            if (item->GetDescending()) entry += QStringLiteral(" DESC");
            items << entry;
        }
        orderBy = items.join(QStringLiteral(", "));
    }

    QString groupBy = view->GetGroupText();
    if (groupBy.isEmpty()) {
        QStringList items;
        const auto list = view->GetViewAttributesGroup();
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto item = com::Query<IPERViewAttributeWrapper>(list->Get(i));
            const auto column = item ? item->GetAttribute() : nullptr;
            if (!column) continue;
            if (const auto source = com::Query<IQuilBase>(column->GetAttribute()))
                items << prefix(column.get(), false) + QuoteName(source->GetName());
            else if (!column->GetExpression().isEmpty())
                items << column->GetExpression();
            else
                items << QuoteName(column->GetName());
        }
        groupBy = items.join(QStringLiteral(", "));
    }

    QString text =
        QStringLiteral("SELECT ") + GetViewSelectPrefix(viewObject) + columns.join(QStringLiteral(", "));
    const auto clause = [&text](const char* keyword, const QString& part) {
        if (!part.isEmpty()) text += QStringLiteral("\r\n") + QLatin1String(keyword) + part;
    };
    clause("FROM ", from.join(QStringLiteral(", ")));
    clause("WHERE ", view->GetWhereText());
    clause("GROUP BY ", groupBy);
    clause("HAVING ", view->GetHavingText());
    clause("ORDER BY ", orderBy);
    return text;
}
