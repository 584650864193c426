// TBase: copying, assignment and the text form of the simple stored properties.

#include "model/Base.h"

#include "model/QuilListOfLists.h"

#include "core/QuilException.h"
#include "core/QuilListProxy.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOProperty.h"

namespace {

TBase* BaseOf(IUnknown* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->AsObject() : nullptr;
}

// Properties that have a line in the property text.
bool IsTextProperty(IQuilAOProperty* property)
{
    return property && property->HasAttribute(1) && !property->HasAttribute(16) &&
           property->GetDataType() != QuilAOType::Dispatch;
}

// Decimal text to a number; anything else raises the platform's conversion error.
std::int32_t DecimalToInt(const QString& text)
{
    bool ok = false;
    const std::int32_t value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toLocal8Bit());
    return value;
}

} // namespace

void TBase::Assign(IQuilBase*)
{
    rtl::Ui().MessageDlg(
        {QStringLiteral("TBase.Assign() is not implemented."), rtl::MsgDlgType::Error, rtl::mbOK});
}

void TBase::AssignFrom(IQuilBase* source)
{
    BeforeAssignFrom(source);
    AssignProperties(source);
}

void TBase::AssignProperties(IQuilBase* source)
{
    TBase* from = BaseOf(source);
    if (!from) return;
    if (from->GetScriptClassNameA() != GetScriptClassNameA()) {
        const auto classDef = GetClassDef();
        throw EQuilInternalException(
            QStringLiteral("QuilAOClassName %1 <> %2")
                .arg(classDef ? classDef->GetName() : QString(), from->GetScriptClassName()),
            QString(), 1000);
    }
    for (int i = 0; i < from->GetPropertyCount(); ++i) {
        const auto property = from->GetPropertyDef(i);
        if (!property || !property->HasAttribute(1) || property->HasAttribute(2) ||
            property->HasAttribute(4) || property->HasAttribute(31))
            continue;
        const auto type = property->GetDataType();
        if (type == QuilAOType::Dispatch || type == QuilAOType::List) continue;
        QuilAOVariant value;
        from->GetPropertyValueByIndex(i, value);
        SetPropertyValueByIndex(i, value);
    }
    SetName(from->GetName());
}

void TBase::AssignOwnedLists(IQuilBase* source)
{
    TBase* from = BaseOf(source);
    if (!from) return;
    const auto ownLists = com::Query<IQuilListOfLists>(FOwnedLists);
    const auto sourceLists = com::Query<IInterfaceList>(from->FOwnedLists);
    for (int l = 0; sourceLists && l < sourceLists->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(sourceLists->Get(l));
        if (!list) continue;
        const auto target = ownLists ? ownLists->FindList(list->GetName().toLatin1()) : nullptr;
        if (!target) continue;
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto item = com::Query<IQuilBase>(list->Get(i));
            if (!item) continue;
            const auto child = CreateNewObjectInternal(item->GetObjectType(), true, false);
            if (!child) continue;
            target->Add(child.get());
            child->Assign(item.get());
        }
    }
    const auto notOwned = com::Query<IInterfaceList>(from->FNotOwnedLists);
    for (int l = 0; notOwned && l < notOwned->GetCount(); ++l)
        if (const auto list = com::Query<IQuilList>(notOwned->Get(l));
            list && list->GetName().trimmed().isEmpty())
            throw EQuilInternalException(QStringLiteral("Uknown List Name!"), QString(), 1000);
}

void TBase::CopyAllProperties(IQuilBase* source)
{
    TBase* from = BaseOf(source);
    if (!from) return;
    for (int i = 0; i < from->GetPropertyCount(); ++i) {
        const auto property = from->GetPropertyDef(i);
        if (!property || !property->HasAttribute(1)) continue;
        QuilAOVariant value;
        from->GetPropertyValueByIndex(i, value);
        if (value.Type == QuilAOType::List) continue;
        if (!property->HasAttribute(2)) {
            SetPropertyValueByIndex(i, value);
            continue;
        }
        QuilAOVariant own;
        GetPropertyValueByIndex(i, own);
        const auto target = ListOfPropertyValue(own);
        const auto items = ListOfPropertyValue(value);
        if (!target || target == items) continue;
        target->Clear();
        for (int j = 0; items && j < items->GetCount(); ++j)
            target->Add(items->Get(j).get());
    }
}

com::Ptr<IQuilBase> TBase::Clone()
{
    // Temporary: a copy for editing must not record history for an object outside the model.
    return com::Query<IQuilBase>(CloneInto(FOwner.get(), true));
}

void TBase::CloneInto(IQuilBase* target)
{
    if (const auto editable = com::Query<IQuilBaseEditable>(target)) editable->AssignProperties(Self());
}

com::Ptr<IQuilBaseEditable> TBase::CloneInto(IQuilBase* owner, bool temp)
{
    // The class value is known for objects a container made; others cannot be copied here.
    if (!FBaseClass) return nullptr;
    const com::Ptr<TBase> copy = FBaseClass->Create(owner, GetScriptClassNameA());
    copy->FBaseClass = FBaseClass;
    copy->SetTempObj(temp);
    copy->CreateTemplateLists();
    copy->AssignProperties(Self());
    return com::Ptr<IQuilBaseEditable>(static_cast<IQuilBaseEditable*>(copy.get()));
}

void TBase::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!property) return;
    const int index = property->GetPropertyIndex();
    switch (property->GetDataType()) {
    case QuilAOType::Integer:
        SetPropertyValueByIndex(index, QuilAOIntegerValue(0));
        break;
    case QuilAOType::String:
        SetPropertyValueByIndex(index, QuilAOStringValue(QString()));
        break;
    case QuilAOType::Boolean:
        SetPropertyValueByIndex(index, QuilAOBooleanValue(false));
        break;
    case QuilAOType::WideString:
        SetPropertyValueByIndex(index, QuilAOWideStringValue(QString()));
        break;
    default:
        break;
    }
}

QString TBase::GetPropertiesText()
{
    QString text;
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const auto property = GetPropertyDef(i);
        if (!IsTextProperty(property.get())) continue;
        QuilAOVariant value;
        GetPropertyValueByIndex(i, value);
        QString valueText;
        switch (property->GetDataType()) {
        case QuilAOType::Integer:
            valueText = QString::number(value.IntValue);
            break;
        case QuilAOType::Boolean:
            valueText = value.BooleanValue() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case QuilAOType::String:
        case QuilAOType::WideString:
            valueText = QuilAOVariantText(value);
            break;
        default:
            continue;
        }
        if (valueText.isEmpty()) continue;
        text += property->GetName() + QLatin1Char('=') + valueText + QStringLiteral("\r\n");
    }
    return text;
}

void TBase::SetPropertiesText(const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto valueOf = [&lines](const QString& name, bool& found) {
        for (QString line : lines) {
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0 || line.left(eq).compare(name, Qt::CaseInsensitive) != 0) continue;
            found = true;
            return line.mid(eq + 1);
        }
        found = false;
        return QString();
    };
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const auto property = GetPropertyDef(i);
        if (!IsTextProperty(property.get())) continue;
        bool found = false;
        const QString value = valueOf(property->GetName(), found);
        if (!found || value.trimmed().isEmpty()) continue;
        switch (property->GetDataType()) {
        case QuilAOType::Integer:
            SetPropertyValueByIndex(i, QuilAOIntegerValue(DecimalToInt(value)));
            break;
        case QuilAOType::Boolean:
            SetPropertyValueByIndex(i, QuilAOBooleanValue(DecimalToInt(value) != 0));
            break;
        case QuilAOType::String:
            SetPropertyValueByIndex(i, QuilAOStringValue(value));
            break;
        case QuilAOType::WideString:
            SetPropertyValueByIndex(i, QuilAOWideStringValue(value));
            break;
        default:
            break;
        }
    }
}
