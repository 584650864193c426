#include "scripting/QuilAO.h"

#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ArgumentMarshalling.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOManager.h"
#include "scripting/ThreadSaveDialogs.h"

#include <QMutexLocker>

#include <algorithm>

// --- QuilAO_Exception ---

QuilAO_Exception::QuilAO_Exception(const QString& text) : EQuilException(text, QString(), 1002, 6, 0) {}

QuilAO_Exception QuilAO_Exception::CreateDetailed2(const QString& text, const QString& details)
{
    QuilAO_Exception error(text);
    error.Details = details;
    return error;
}

void RaiseMemberError(int id, const QString& name, const QString& className)
{
    if (id == -1)
        throw QuilAO_Exception::CreateDetailed2(QStringLiteral("Member of Class has not been found!"),
                                                QStringLiteral("Member ") + name +
                                                    QStringLiteral(" has not been found in QuilAO Class ") +
                                                    className + QLatin1Char('.'));
    if (id == -2)
        throw QuilAO_Exception::CreateDetailed2(
            QStringLiteral("Invalid number or type of parameters!"),
            QStringLiteral("When calling member ") + name + QStringLiteral(" of the QuilAO class ") +
                className + QStringLiteral(", number or parameter type does not match."));
    throw QuilAO_Exception::CreateDetailed2(QStringLiteral("Uknown error!"),
                                            QStringLiteral("Unknown error during calling the ") + name +
                                                QStringLiteral(" member of class ") + className +
                                                QLatin1Char('.'));
}

namespace {

// The script code of a package property's getter or setter; nil when it names no function.
com::Ptr<IQuilAOExternalSource> ExtPropertySource(IQuilAOProperty* property, bool getter)
{
    if (property->GetKind() != QuilAOMemberKind::ExtProperty) return nullptr;
    const com::Ptr<IQuilAOExtProperty> external = com::Query<IQuilAOExtProperty>(property);
    if (!external) return nullptr;
    com::Ptr<IQuilAOExternalSource> source =
        com::Query<IQuilAOExternalSource>(getter ? external->GetGetterSource() : external->GetSetterSource());
    return source && !source->GetFunctionName().isEmpty() ? source : nullptr;
}

// Frees an argument block when the call that built it ends, however it ends.
struct DispParamsGuard {
    DISPPARAMS& block;
    ~DispParamsGuard() { FreeDispParams(block, true); }
};

} // namespace

// --- TQuilAO ---

TQuilAO::TQuilAO(const QString& key) : FRequestedKey(key) {}

TQuilAO::~TQuilAO()
{
    if (FCompanion) *FCompanion = nullptr;
    if (FClassDef) {
        FClassDef->RemoveInstance(ClassName());
        if (FClassDef->GetInstanceCount() == 0 && GlobalQuilAOManager)
            GlobalQuilAOManager->ReleaseClassDefForObject(this);
        FClassDef = nullptr;
    }
    FDynamicValues.clear();
}

void TQuilAO::Initialize()
{
    com::AutoObject::Initialize();
    QString key = FRequestedKey;
    if (key.isEmpty()) {
        FDefaultNameUsed = true;
        key = GetDefaultClassName();
    }
    FDynamicValues.clear();
    FCreatedClassDef = false;
    TQuilAOManager* manager = GlobalQuilAOManager;
    if (!manager)
        throw EQuilInternalException(QStringLiteral("The QuilAO manager does not exist"), QString(), 1002, 0);
    BeforeClassDefHook();
    {
        // Taking the class definition and counting this object as its instance is one step, so an
        // object of the key that goes meanwhile cannot remove the class definition in between.
        QMutexLocker lock(&manager->Lock());
        FClassDef = manager->GetClassDefForObject(this, key);
        FClassDef->AddInstance(ClassName());
    }
    AfterClassDefHook();
}

void TQuilAO::AfterConstruction()
{
    com::AutoObject::AfterConstruction();
    --FConstructionGuard;
}

std::int32_t TQuilAO::ObjAddRef()
{
    if (FConstructionGuard.load() < 0) {
        ++FConstructionGuard;
        return RefCount();
    }
    return com::AutoObject::ObjAddRef() + FConstructionGuard.load();
}

std::int32_t TQuilAO::ObjRelease()
{
    if (FConstructionGuard.load() > 0) {
        --FConstructionGuard;
        return RefCount();
    }
    return com::AutoObject::ObjRelease();
}

HRESULT TQuilAO::ObjQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_OF(IQuilAOClassDef) && FClassDef) return FClassDef->QueryInterface(iid, object);
    return com::AutoObject::ObjQueryInterface(iid, object);
}

void* TQuilAO::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAO, IQuilAOExt, IPropertyList>(this, iid)) return p;
    return com::AutoObject::GetInterface(iid);
}

com::Ptr<IQuilAOClassDef> TQuilAO::CreateClassDef(const QString& key)
{
    return GetClassDefClass().Create(GetQuilAOFactoryClass(), key);
}

VARIANT TQuilAO::GetClassNameVariant()
{
    return VARIANT::Bstr(GetScriptClassName());
}

QString TQuilAO::GetDefaultClassName()
{
    const TQuilAOFactoryClass* factoryClass = GetQuilAOFactoryClass();
    return factoryClass ? factoryClass->DefaultKey() : QString();
}

com::Ptr<IClassDefStruct> TQuilAO::CreateClassDefStruct()
{
    auto create = QuilAOHooks().CreateClassDefStruct;
    return create ? create(this) : nullptr;
}

QString TQuilAO::GetScriptClassName()
{
    com::Ptr<IQuilAOFactory> factory = FClassDef ? FClassDef->GetFactory() : nullptr;
    return factory ? factory->GetClassDefKey() : QString();
}

com::Ptr<IMemberList> TQuilAO::GetMemberList()
{
    return FClassDef ? FClassDef->GetMemberList() : nullptr;
}

com::Ptr<IQuilAOPropertyList> TQuilAO::GetPropertyList()
{
    com::Ptr<IMemberList> members = GetMemberList();
    return members ? members->GetPropertyList() : nullptr;
}

int TQuilAO::GetPropertyCount()
{
    com::Ptr<IQuilAOPropertyList> properties = GetPropertyList();
    return properties ? properties->GetCount() : 0;
}

com::Ptr<IQuilAOProperty> TQuilAO::GetPropertyDef(int propertyIndex)
{
    return GetMemberList()->GetProperty(propertyIndex);
}

bool TQuilAO::SupportsProperty(const QString& name)
{
    com::Ptr<IQuilAOPropertyList> properties = GetPropertyList();
    return properties && properties->IndexOfName(rtl::ToAnsi(name)) >= 0;
}

// --- reading and writing properties ---

void TQuilAO::GetPropertyValue(int propertyIndex, bool allowExternal, QuilAOVariant& value)
{
    com::Ptr<IQuilAOProperty> property;
    try {
        property = GetMemberList()->GetProperty(propertyIndex);
    } catch (const std::exception&) {
        DebugTrace(ClassName().toLatin1().constData());
        return;
    }
    if (!property) return; // a deleted property has nothing to read
    if (allowExternal)
        if (com::Ptr<IQuilAOExternalSource> getter = ExtPropertySource(property.get(), true)) {
            VARIANT result;
            DISPPARAMS none;
            getter->Execute(GetDispatch().get(), 0, result, none);
            VariantToQuilAOVariant(result, value);
            return;
        }
    ReadNativeProperty(property.get(), value);
}

void TQuilAO::ReadNativeProperty(IQuilAOProperty* property, QuilAOVariant& value)
{
    auto* own = dynamic_cast<TQuilAOProperty*>(property);
    if (own && own->GetGetPropertyMethod()) {
        own->GetGetPropertyMethod()(this, value);
        return;
    }
    if (own && own->GetGetter()) {
        try {
            own->GetGetter()(own->GetGetterFactory(), this, value);
        } catch (const std::exception& e) {
            const QString className = GetScriptClassName();
            throw QuilAO_Exception(
                QStringLiteral("Error during evaluation of method GetPropertyMethod in property '%1.%2'")
                    .arg(className, property->GetName()) +
                QStringLiteral("\r\nName of Class: ") + ClassName() +
                QStringLiteral("\r\nName of Factory: ") + className + QStringLiteral("\r\n\r\nMessage: ") +
                ExceptionMessage(e));
        }
        return;
    }
    if (property->GetIsDynamic()) {
        GetDynamicValue(property->GetPropertyIndex(), value);
        return;
    }
    throw QuilAO_Exception(QStringLiteral("Property '%1' Class '%2' is not dynamic [I:0001]")
                               .arg(property->GetName(), GetScriptClassName()));
}

void TQuilAO::SetPropertyValue(int propertyIndex, const QuilAOVariant& value, bool allowExternal)
{
    com::Ptr<IQuilAOProperty> property = GetMemberList()->GetProperty(propertyIndex);
    if (!property) throw rtl::EListError::IndexOutOfBounds(propertyIndex);
    if (allowExternal)
        if (com::Ptr<IQuilAOExternalSource> setter = ExtPropertySource(property.get(), false)) {
            VARIANT argument;
            QuilAOVariantToArg(value, argument);
            DISPPARAMS arguments;
            arguments.rgvarg = &argument;
            arguments.cArgs = 1;
            VARIANT result;
            setter->Execute(GetDispatch().get(), 0, result, arguments);
            return;
        }
    WriteNativeProperty(property.get(), value);
}

void TQuilAO::WriteNativeProperty(IQuilAOProperty* property, const QuilAOVariant& value)
{
    auto* own = dynamic_cast<TQuilAOProperty*>(property);
    if (own && own->GetSetter()) {
        // A setter that fails has not written the value: its exception goes to the caller.
        own->GetSetter()(own->GetSetterFactory(), this, value);
        return;
    }
    if (own && own->GetSetPropertyMethod()) {
        own->GetSetPropertyMethod()(this, value);
        return;
    }
    if (property->GetIsDynamic()) {
        SetDynamicValue(property->GetPropertyIndex(), value);
        return;
    }
    if (property->GetReadOnly())
        throw QuilAO_Exception(
            QStringLiteral("Property '%1' of class '%2' is read-only. It can't be assigned.")
                .arg(property->GetName(), GetScriptClassName()));
    throw QuilAO_Exception(QStringLiteral("Property '%1' Class '%2' is not dynamic [I:0002]")
                               .arg(property->GetName(), GetScriptClassName()));
}

void TQuilAO::GetPropertyValueByIndex(int propertyIndex, QuilAOVariant& value)
{
    GetPropertyValue(propertyIndex, true, value);
}

void TQuilAO::SetPropertyValueByIndex(int propertyIndex, const QuilAOVariant& value)
{
    SetPropertyValue(propertyIndex, value, true);
}

void TQuilAO::GetDynamicValueByDynamicIndex(int dynamicIndex, QuilAOVariant& value)
{
    com::Ptr<IQuilAOProperty> property =
        com::Query<IQuilAOProperty>(GetMemberList()->GetDynamicList()->Get(dynamicIndex));
    if (!property)
        throw QuilAO_Exception::CreateDetailed2(QStringLiteral("Index out of bounds"),
                                                QStringLiteral("Dynamic property is out of bounds"));
    GetPropertyValue(property->GetPropertyIndex(), true, value);
}

void TQuilAO::GetPropertyValueByName(const QString& name, QuilAOVariant& value)
{
    com::Ptr<IQuilAOPropertyList> properties = GetPropertyList();
    const int index = properties ? properties->IndexOfName(rtl::ToAnsi(name)) : -1;
    if (index < 0) {
        value.Type = QuilAOType::Empty;
        return;
    }
    GetPropertyValue(index, true, value);
}

void TQuilAO::SetPropertyValueByName(const QString& name, const QuilAOVariant& value)
{
    com::Ptr<IQuilAOPropertyList> properties = GetPropertyList();
    const int index = properties ? properties->IndexOfName(rtl::ToAnsi(name)) : -1;
    if (index >= 0) SetPropertyValue(index, value, true);
}

QString TQuilAO::GetStringByName(const QString& name)
{
    QuilAOVariant value;
    GetPropertyValueByName(name, value);
    if (value.Type == QuilAOType::String) return rtl::FromAnsi(value.AnsiValue);
    if (value.Type == QuilAOType::WideString) return value.WideValue;
    return QString();
}

bool TQuilAO::GetBooleanByName(const QString& name)
{
    QuilAOVariant value;
    GetPropertyValueByName(name, value);
    return value.BooleanValue();
}

void TQuilAO::SetStringByName(const QString& name, const QString& text)
{
    com::Ptr<IQuilAOPropertyList> properties = GetPropertyList();
    const int index = properties ? properties->IndexOfName(rtl::ToAnsi(name)) : -1;
    if (index < 0) return;
    com::Ptr<IQuilAOProperty> property = GetMemberList()->GetProperty(index);
    if (!property) return;
    if (property->GetDataType() == QuilAOType::String)
        SetPropertyValue(index, QuilAOStringValue(text), true);
    else if (property->GetDataType() == QuilAOType::WideString)
        SetPropertyValue(index, QuilAOWideStringValue(text), true);
}

void TQuilAO::SetBooleanByName(const QString& name, bool value)
{
    SetPropertyValueByName(name, QuilAOBooleanValue(value));
}

void TQuilAO::SetIntegerValue(int propertyIndex, std::int32_t value)
{
    SetPropertyValueByIndex(propertyIndex, QuilAOIntegerValue(value));
}

void TQuilAO::SetStringValue(int propertyIndex, const QByteArray& value)
{
    QuilAOVariant text;
    text.Type = QuilAOType::String;
    text.AnsiValue = value;
    SetPropertyValueByIndex(propertyIndex, text);
}

void TQuilAO::SetBooleanValue(int propertyIndex, bool value)
{
    SetPropertyValueByIndex(propertyIndex, QuilAOBooleanValue(value));
}

// --- dynamic values ---

com::Ptr<IQuilAOProperty> TQuilAO::GetDynamicProperty(int propertyIndex)
{
    com::Ptr<IQuilAOProperty> property = GetMemberList()->GetProperty(propertyIndex);
    if (!property)
        throw QuilAO_Exception::CreateDetailed2(QStringLiteral("Index out of bounds"),
                                                QStringLiteral("Dynamic property is out of bounds"));
    const int dynamicIndex = property->GetDynamicIndex();
    if (dynamicIndex < 0 || dynamicIndex >= static_cast<int>(FDynamicValues.size()))
        EnsureDynamicValues(dynamicIndex);
    return property;
}

void TQuilAO::EnsureDynamicValues(int dynamicIndex)
{
    com::Ptr<IInterfaceList> dynamicList = GetMemberList()->GetDynamicList();
    const int count = dynamicList->GetCount();
    if (dynamicIndex < 0 || dynamicIndex >= count)
        throw QuilAO_Exception::CreateDetailed2(
            QStringLiteral("Id override property is out of range!"),
            QStringLiteral("Override property with ID %1 doesn't exist").arg(dynamicIndex));
    for (int position = static_cast<int>(FDynamicValues.size()); position < count; ++position) {
        QuilAOVariant record;
        ResetQuilAOVariant(record);
        // A deleted property keeps its place with a reset record, so positions stay aligned.
        if (com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(dynamicList->Get(position))) {
            const std::uint8_t declared = property->GetDataType();
            record.Type = declared;
            if (property->GetKind() == QuilAOMemberKind::ExtProperty) {
                const VARIANT defaultValue = property->GetDefaultValue();
                if (defaultValue.vt != VT_EMPTY) {
                    VariantToQuilAOVariant(defaultValue, record);
                    record.Type = declared;
                }
            }
        }
        FDynamicValues.push_back(record);
    }
}

QuilAOVariant& TQuilAO::DynamicValueOf(IQuilAOProperty* property)
{
    const int dynamicIndex = property->GetDynamicIndex();
    if (dynamicIndex < 0 || dynamicIndex >= static_cast<int>(FDynamicValues.size()))
        EnsureDynamicValues(dynamicIndex);
    return FDynamicValues[static_cast<std::size_t>(dynamicIndex)];
}

void TQuilAO::GetDynamicValue(int propertyIndex, QuilAOVariant& value)
{
    com::Ptr<IQuilAOProperty> property = GetDynamicProperty(propertyIndex);
    value = DynamicValueOf(property.get());
}

void TQuilAO::SetDynamicValue(int propertyIndex, const QuilAOVariant& value)
{
    com::Ptr<IQuilAOProperty> property = GetDynamicProperty(propertyIndex);
    QuilAOVariant& record = DynamicValueOf(property.get());
    const std::uint8_t type = record.Type;
    record = value;
    record.Type = type;
    // The kept type decides which text a reader takes; a text given in the other form must not be
    // lost on the way.
    if (type == QuilAOType::String && value.Type == QuilAOType::WideString && record.AnsiValue.isEmpty())
        record.AnsiValue = rtl::ToAnsi(record.WideValue);
    else if (type == QuilAOType::WideString && value.Type == QuilAOType::String && record.WideValue.isEmpty())
        record.WideValue = rtl::FromAnsi(record.AnsiValue);
}

// --- calls ---

void TQuilAO::InvokeMember(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result)
{
    DISPPARAMS arguments;
    BuildDispParams(arguments, params, true);
    DispParamsGuard guard{arguments};

    const int id = GlobalQuilAOManager->FindMemberIdForCall(this, name, 0, DISPATCH_METHOD, &arguments);
    if (id < 0) RaiseMemberError(id, name, ClassName());
    com::Ptr<IQuilAOMember> member = GetMemberList()->GetMember(id);
    switch (member->GetKind()) {
    case QuilAOMemberKind::Function: {
        auto* function = dynamic_cast<TQuilAOFunction*>(member.get());
        rScriptingParams call{this, member, params};
        if (function && function->GetHandler())
            function->GetHandler()(function->GetHandlerData(), call, result);
        break;
    }
    case QuilAOMemberKind::Procedure: {
        auto* procedure = dynamic_cast<TQuilAOProcedure*>(member.get());
        rScriptingParams call{this, member, params};
        if (procedure && procedure->GetHandler()) procedure->GetHandler()(procedure->GetHandlerData(), call);
        break;
    }
    case QuilAOMemberKind::ExtFunction:
    case QuilAOMemberKind::ExtProcedure: {
        const com::Ptr<IQuilAOExtInvokeMember> external = com::Query<IQuilAOExtInvokeMember>(member);
        const com::Ptr<IQuilAOExternalSource> source =
            external ? com::Query<IQuilAOExternalSource>(external->GetSource()) : nullptr;
        if (!source || source->GetFunctionName().isEmpty()) break;
        VARIANT scriptResult;
        source->Execute(GetDispatch().get(), 0, scriptResult, arguments);
        if (member->GetKind() == QuilAOMemberKind::ExtFunction) VariantToQuilAOVariant(scriptResult, result);
        break;
    }
    default:
        break;
    }
}

void TQuilAO::CallFunction(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result)
{
    InvokeMember(name, params, result);
}

void TQuilAO::CallProcedure(const QString& name, const TQuilAOVariantList& params)
{
    QuilAOVariant ignored;
    InvokeMember(name, params, ignored);
}

namespace {

std::int32_t StartInThread(TQuilAO* target, const QString& name, const TQuilAOVariantList& params,
                           ICallBack* callback, std::int32_t callKind)
{
    auto start = QuilAOHooks().StartMethodThread;
    if (!start)
        throw EQuilInternalException(QStringLiteral("Calls in a thread of their own are not available"),
                                     QString(), 1002, 0);
    return start(target, name, params, callback, callKind);
}

} // namespace

std::int32_t TQuilAO::CallProcedureInThread(const QString& name, const TQuilAOVariantList& params,
                                            ICallBack* callback)
{
    return StartInThread(this, name, params, callback, 1);
}

std::int32_t TQuilAO::CallFunctionInThread(const QString& name, const TQuilAOVariantList& params,
                                           ICallBack* callback)
{
    return StartInThread(this, name, params, callback, 0);
}

void TQuilAO::InvokeScriptMethod(TQuilAOFactory* factory, const QString& name, rScriptingParams& call,
                                 QuilAOVariant& result)
{
    DISPPARAMS arguments;
    BuildDispParams(arguments, call.Params, false);
    DispParamsGuard guard{arguments};
    // While the script runs, the native handler entered again for this name does its own work.
    QStringList& running = factory->RunningMethodNames();
    running.append(name);
    struct RunningGuard {
        QStringList& list;
        const QString& name;
        ~RunningGuard() { list.removeAt(list.lastIndexOf(name)); }
    } runningGuard{running, name};

    TQuilAO* object = call.Object;
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID(), &name, 1, 0, &id);
    VARIANT scriptResult;
    if (id != DISPID_UNKNOWN) {
        std::reverse(arguments.rgvarg, arguments.rgvarg + arguments.cArgs);
        EXCEPINFO info;
        if (Failed(
                object->Invoke(id, IID(), 0, DISPATCH_METHOD, &arguments, &scriptResult, &info, nullptr))) {
            GlobalLog->AddMessage(info.bstrSource + QStringLiteral("\n\r") + info.bstrDescription,
                                  info.bstrDescription, 1005, 4, 0, false);
            ThreadSafeMessageDlg(QStringLiteral("Description : ") + info.bstrDescription +
                                     QStringLiteral("\r\nSource : ") + info.bstrSource,
                                 rtl::MsgDlgType::Error, rtl::mbOK, 0);
        }
    }
    VariantToQuilAOVariant(scriptResult, result);
}
