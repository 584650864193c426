#include "sqlgen/base/SelectionQueries.h"

#include "model/Base.h"
#include "model/report/ReportIntf.h"
#include "scripting/QuilAO.h"

#include <initializer_list>

namespace {

// The value of the entry, and whether there is one.
bool SelectedValue(ISelectedOTPs* selection, const QString& className, const QString& propertyName,
                   QString& value)
{
    const auto entry = FindSelectedProperty(selection, className, propertyName);
    if (!entry) return false;
    value = entry->GetValue();
    return true;
}

bool ValueIn(ISelectedOTPs* selection, const QString& className, const QString& propertyName,
             std::initializer_list<const char*> accepted, bool emptyCounts)
{
    QString value;
    if (!SelectedValue(selection, className, propertyName, value)) return false;
    if (value.isEmpty()) return emptyCounts;
    for (const char* text : accepted)
        if (value == QLatin1String(text)) return true;
    return false;
}

const QString kKeys = QStringLiteral("Keys");

QString FirstClassName(IQuilBase* model, const char* listName)
{
    const auto internal = BaseInternal(model);
    const auto list = internal ? internal->GetListProperty(listName) : nullptr;
    if (!list || list->GetCount() == 0) return QString();
    const auto first = com::Query<IQuilAO>(list->Get(0));
    return first ? first->GetScriptClassName() : QString();
}

} // namespace

com::Ptr<ISelectedOTPsProperty> FindSelectedProperty(ISelectedOTPs* selection, const QString& className,
                                                     const QString& propertyName)
{
    if (!selection || className.isEmpty() || propertyName.isEmpty()) return nullptr;
    for (int c = 0; c < selection->GetClassCount(); ++c) {
        const auto container = selection->GetClassContainer(c);
        if (!container || container->GetName() != className) continue;
        for (int p = 0; p < container->GetPropertyCount(); ++p) {
            const auto entry = container->GetProperty(p);
            if (entry && entry->GetName() == propertyName) return entry;
        }
        return nullptr;
    }
    return nullptr;
}

bool IsCreateSelected(ISelectedOTPs* selection, const QString& className, const QString& propertyName)
{
    return ValueIn(selection, className, propertyName, {"Create", "Drop and Create"}, true);
}

bool IsDropSelected(ISelectedOTPs* selection, const QString& className, const QString& propertyName)
{
    return ValueIn(selection, className, propertyName, {"Drop", "Drop and Create"}, false);
}

bool IsCreateAnyKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Create All Keys", "Create PK Only", "Create AK Only", "Drop and Create All Keys",
                    "Drop and Create PK Only", "Drop and Create AK Only", "Create all Keys", "Create PK only",
                    "Create AK only"},
                   true);
}

bool IsCreatePrimaryKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Create All Keys", "Create PK Only", "Drop and Create All Keys",
                    "Drop and Create PK Only", "Create all Keys", "Create PK only"},
                   true);
}

bool IsCreateAlternateKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Create All Keys", "Create AK Only", "Drop and Create All Keys",
                    "Drop and Create AK Only", "Create all Keys", "Create AK only"},
                   true);
}

bool IsDropAnyKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Drop All Keys", "Drop PK Only", "Drop AK Only", "Drop and Create All Keys",
                    "Drop and Create PK Only", "Drop and Create AK Only"},
                   false);
}

bool IsDropPrimaryKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Drop All Keys", "Drop PK Only", "Drop and Create All Keys", "Drop and Create PK Only"},
                   false);
}

bool IsDropAlternateKeysSelected(ISelectedOTPs* selection, const QString& className)
{
    return ValueIn(selection, className, kKeys,
                   {"Drop All Keys", "Drop AK Only", "Drop and Create All Keys", "Drop and Create AK Only"},
                   false);
}

bool IsDropTriggersSelected(ISelectedOTPs* selection, IQuilBase* model)
{
    const QString triggers = QStringLiteral("Triggers");
    if (IsDropSelected(selection, FirstClassName(model, "Entities"), triggers)) return true;
    return IsDropSelected(selection, FirstClassName(model, "Views"), triggers);
}
