#include "physical/PERNaming.h"

#include "model/Model.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

#include <vector>

namespace {

// The names of the qualifier properties by FullNameMode 1, 2 and 3.
const char* const kQualifierProperties[] = {"DbOwner", "Schema", "Database"};

com::Ptr<IQuilAO> ScriptingOf(IQuilBase* object)
{
    return com::Query<IQuilAO>(object);
}

// The property indexes of the object's class that carry attribute 53, in member order.
std::vector<int> SQLPropertyIndexes(TQuilAO* object)
{
    std::vector<int> indexes;
    for (int i = 0; object && i < object->GetPropertyCount(); ++i)
        if (const auto property = object->GetPropertyDef(i);
            property && property->HasAttribute(PERAttr::SqlText))
            indexes.push_back(i);
    return indexes;
}

// The property index of the index-th SQL-text property (from 1); -1 when there is none.
int SQLPropertyAt(TQuilAO* object, std::int32_t index)
{
    const auto indexes = SQLPropertyIndexes(object);
    if (index < 1 || index > static_cast<std::int32_t>(indexes.size())) return -1;
    return indexes[index - 1];
}

} // namespace

com::Ptr<IPERModel> PERModelOf(IQuilBase* object)
{
    return object ? com::Query<IPERModel>(object->GetRoot()) : nullptr;
}

com::Ptr<IPERDatabaseDef> DatabaseDefOf(IQuilBase* object)
{
    const auto model = PERModelOf(object);
    return model ? model->GetDatabaseDef() : nullptr;
}

com::Ptr<IUnknown> DefaultCodeGeneratorOf(IQuilBase* object)
{
    const auto root = object ? object->GetRoot() : nullptr;
    auto* model = root ? dynamic_cast<TModel*>(root->AsObject()) : nullptr;
    return model ? com::Ptr<IUnknown>(model->GetDefaultCodeGenerator().get()) : nullptr;
}

com::Ptr<IQuilBase> NameQualifierOf(IQuilBase* object)
{
    const auto definition = DatabaseDefOf(object);
    if (!definition) return nullptr;
    const std::int32_t mode = definition->GetFullNameMode();
    if (mode < 1 || mode > 3) return nullptr;
    const auto scripting = ScriptingOf(object);
    if (!scripting) return nullptr;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QString::fromLatin1(kQualifierProperties[mode - 1]), value);
    if (value.Type != QuilAOType::Dispatch) return nullptr;
    return com::Query<IQuilBase>(value.DispatchValue.get());
}

QString QualifiedName(IQuilBase* object, const QString& name)
{
    const auto qualifier = NameQualifierOf(object);
    return qualifier ? qualifier->GetName() + QLatin1Char('.') + name : name;
}

TQuoteMarks QuoteMarksOf(IUnknown* generator)
{
    const auto settings = com::Query<IPERQuotingSettings>(generator);
    if (!settings || !settings->GetUseQuotations()) return {};
    return {settings->GetLeftQuotation(), settings->GetRightQuotation()};
}

QString QuoteIdentifier(const QString& name, const TQuoteMarks& marks)
{
    QString inner = name;
    if (!marks.Right.isEmpty()) inner.replace(marks.Right, marks.Right + marks.Right);
    return marks.Left + inner + marks.Right;
}

QString QuotedNameFor(const QString& name, IUnknown* generator)
{
    return QuoteIdentifier(name, QuoteMarksOf(generator));
}

QString QuotedFullNameFor(IQuilBase* object, const QString& name, IUnknown* generator)
{
    if (!generator) return QualifiedName(object, name);
    const TQuoteMarks marks = QuoteMarksOf(generator);
    const auto settings = com::Query<IPERQuotingSettings>(generator);
    const auto qualifier = settings && settings->GetUseQualifiedNames() ? NameQualifierOf(object) : nullptr;
    const QString quoted = QuoteIdentifier(name, marks);
    return qualifier ? QuoteIdentifier(qualifier->GetName(), marks) + QLatin1Char('.') + quoted : quoted;
}

bool IsGeneratedDefaultName(const QString& name, const QString& defaultName)
{
    if (defaultName.isEmpty() || !name.startsWith(defaultName, Qt::CaseInsensitive)) return false;
    bool number = false;
    name.mid(defaultName.size()).toInt(&number);
    return number;
}

void LogRename(TBase* object, const QString& newName)
{
    if (!object) return;
    const QString current = object->GetName();
    if (newName.trimmed() == current || current.isEmpty() || object->IsTempObj()) return;
    if (IsGeneratedDefaultName(current, object->GetDefaultObjectName())) return;
    const auto model = PERModelOf(object);
    const auto log = model ? model->GetRenamerLog() : nullptr;
    if (!log || log->IndexOfId(object->GetId()) >= 0) return;
    log->Add(current, object->GetId());
}

std::int32_t SQLPropertyCount(TQuilAO* object)
{
    return static_cast<std::int32_t>(SQLPropertyIndexes(object).size());
}

void GetSQLPropertyValue(TQuilAO* object, std::int32_t index, QString& text)
{
    const int property = SQLPropertyAt(object, index);
    if (property < 0) return;
    QuilAOVariant value;
    object->GetPropertyValueByIndex(property, value);
    text = QuilAOVariantText(value);
}

void SetSQLPropertyValue(TQuilAO* object, std::int32_t index, const QString& text)
{
    const int property = SQLPropertyAt(object, index);
    if (property >= 0) object->SetPropertyValueByIndex(property, QuilAOWideStringValue(text));
}

void GetSQLPropertyName(TQuilAO* object, std::int32_t index, QString& name)
{
    const int property = SQLPropertyAt(object, index);
    if (property >= 0) name = object->GetPropertyDef(property)->GetName();
}
