#include "scripting/QuilAOScripting.h"

#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/ExternalSource.h"
#include "scripting/QuilAOLoader.h"
#include "scripting/QuilAOManager.h"
#include "scripting/ThreadSaveDialogs.h"

#include <algorithm>

// --- TMembers ---

void TMembers::Add(const QString& name, std::int32_t level, std::int32_t dispId)
{
    std::lock_guard lock(FLock);
    FItems.emplace_back(name, level, dispId);
}

void TMembers::Assign(const TMembers& other)
{
    if (&other == this) return;
    std::vector<TMemberItem> copy;
    {
        std::lock_guard lock(other.FLock);
        copy = other.FItems;
    }
    std::lock_guard lock(FLock);
    FItems = std::move(copy);
}

int TMembers::IndexOfLocked(const QString& name, std::int32_t level) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Level == level && FItems[i].Name == name) return static_cast<int>(i);
    return -1;
}

void TMembers::Remove(const QString& name, std::int32_t level)
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(name, level);
    if (index >= 0) FItems.erase(FItems.begin() + index);
}

void TMembers::Put(const QString& name, std::int32_t level, std::int32_t dispId)
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(name, level);
    if (index >= 0) FItems.erase(FItems.begin() + index);
    FItems.emplace_back(name, level, dispId);
}

bool TMembers::Exists(const QString& name, std::int32_t level) const
{
    return IndexOf(name, level) >= 0;
}

std::int32_t TMembers::GetDispId(const QString& name, std::int32_t level) const
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(name, level);
    return index < 0 ? -1 : FItems[static_cast<std::size_t>(index)].DispId;
}

int TMembers::IndexOf(const QString& name, std::int32_t level) const
{
    std::lock_guard lock(FLock);
    return IndexOfLocked(name, level);
}

QString TMembers::GetName(std::int32_t dispId) const
{
    std::lock_guard lock(FLock);
    for (const TMemberItem& item : FItems)
        if (item.DispId == dispId) return item.Name;
    return QString();
}

void TMembers::Clear()
{
    std::lock_guard lock(FLock);
    FItems.clear();
}

int TMembers::Count() const
{
    std::lock_guard lock(FLock);
    return static_cast<int>(FItems.size());
}

TMemberItem TMembers::Item(int index) const
{
    std::lock_guard lock(FLock);
    if (index < 0 || index >= static_cast<int>(FItems.size())) throw rtl::EListError::IndexOutOfBounds(index);
    return FItems[static_cast<std::size_t>(index)];
}

// --- exception information ---

QString QuilAOErrorSource()
{
    return QStringLiteral("Brinn Data Voruriz - Internal error");
}

namespace {

void FillExceptionInfo(EXCEPINFO& info, const QString& description, const QString& source, HRESULT code)
{
    info.bstrDescription = description;
    info.bstrSource = source;
    info.scode = code;
}

void ShowError(const QString& text)
{
    ThreadSafeMessageDlg(text, rtl::MsgDlgType::Error, rtl::mbOK, 0);
}

} // namespace

HRESULT InvokeWithExceptionInfo(EXCEPINFO* excepInfo, const std::function<HRESULT()>& call,
                                bool plainExceptions)
{
    try {
        return call();
    } catch (const QuilAO_Exception& e) {
        if (e.ErrorCode != DISP_E_EXCEPTION) return e.ErrorCode;
        const QString message = ExceptionMessage(e);
        const QString member =
            rtl::FromAnsi(e.ErrorClassName) + QLatin1Char('.') + rtl::FromAnsi(e.MemberName);
        if (excepInfo)
            FillExceptionInfo(*excepInfo, message + QStringLiteral("\r\nMember   : ") + member,
                              QuilAOErrorSource(), e.ErrorCode);
        else
            ShowError(QStringLiteral("Description : ") + message + QStringLiteral("\r\nSource : ") +
                      QuilAOErrorSource() + QStringLiteral("\r\nMember  : ") + member);
        return e.ErrorCode;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        if (!plainExceptions) {
            if (dynamic_cast<const rtl::EAbort*>(&e)) throw;
            if (const auto* own = dynamic_cast<const EQuilException*>(&e)) {
                if (!excepInfo) throw;
                FillExceptionInfo(*excepInfo, message + QStringLiteral("\r\n") + own->Details, own->ErrorText,
                                  DISP_E_EXCEPTION);
                return DISP_E_EXCEPTION;
            }
        }
        if (excepInfo)
            FillExceptionInfo(*excepInfo, message, QuilAOErrorSource(), DISP_E_EXCEPTION);
        else
            ShowError(QStringLiteral("Description : ") + message + QStringLiteral("\r\nSource : ") +
                      QuilAOErrorSource());
        return DISP_E_EXCEPTION;
    }
}

// --- TQuilAOScripting ---

namespace {

// The script code behind a package property's getter or setter, or a package method's body; nil
// when it names no function.
com::Ptr<IQuilAOExternalSource> NamedSource(const com::Ptr<IExternalSource>& source)
{
    com::Ptr<IQuilAOExternalSource> code = com::Query<IQuilAOExternalSource>(source);
    return code && !code->GetFunctionName().isEmpty() ? code : nullptr;
}

com::Ptr<IQuilAOExternalSource> PropertySource(IQuilAOProperty* property, bool getter)
{
    const com::Ptr<IQuilAOExtProperty> external = com::Query<IQuilAOExtProperty>(property);
    if (!external) return nullptr;
    return NamedSource(getter ? external->GetGetterSource() : external->GetSetterSource());
}

QString DataTypeName(int code)
{
    QByteArray name;
    QuilAODataTypeName(code, name);
    return rtl::FromAnsi(name);
}

} // namespace

TQuilAOScripting::TQuilAOScripting(const QString& key) : TQuilAO(key) {}

TQuilAOScripting::~TQuilAOScripting() = default;

void* TQuilAOScripting::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOLevelDispatch, IQuilAOLevelInvoke>(this, iid)) return p;
    return TQuilAO::GetInterface(iid);
}

const TQuilAOFactoryClass* TQuilAOScripting::GetQuilAOFactoryClass() const
{
    return &TQuilAOScriptingFactory::StaticClass();
}

HRESULT TQuilAOScripting::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                        DISPID* dispIds)
{
    try {
        return GetIDsOfNamesAtLevel(iid, names, count, lcid, dispIds, 0);
    } catch (const rtl::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(ExceptionMessage(e));
        if (dispIds)
            for (std::uint32_t i = 0; i < count; ++i)
                dispIds[i] = DISPID_UNKNOWN;
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT TQuilAOScripting::GetIDsOfNamesAtLevel(const IID&, const QString* names, std::uint32_t count, LCID,
                                               DISPID* dispIds, std::int32_t level)
{
    if (!dispIds) return E_POINTER;
    for (std::uint32_t i = 0; i < count; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    if (count != 1 || !names) return DISP_E_MEMBERNOTFOUND;

    const QString name = names[0];
    FMembers.Remove(name, level);
    TQuilAOManager* manager = GlobalQuilAOManager;
    if (!manager)
        throw EQuilInternalException(QStringLiteral("The QuilAO manager does not exist"), QString(), 1002, 0);
    const int id = manager->FindMemberIdByName(this, name, level);
    if (id < 0) return DISP_E_MEMBERNOTFOUND;
    dispIds[0] = id + QuilAOFirstMemberDispId;
    FMembers.Put(name, level, dispIds[0]);
    return S_OK;
}

HRESULT TQuilAOScripting::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags,
                                 DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                 std::uint32_t* argErr)
{
    if (dispId == DISPID_VALUE) return S_OK;
    if (dispId < QuilAOFirstMemberDispId)
        return TQuilAO::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    return InvokeWithExceptionInfo(excepInfo, [&] {
        return InvokeAtLevel(dispId, iid, lcid, flags, params, result, excepInfo, argErr, 0);
    });
}

HRESULT TQuilAOScripting::InvokeAtLevel(DISPID dispId, const IID&, LCID, std::uint16_t flags,
                                        DISPPARAMS* params, VARIANT* result, EXCEPINFO*, std::uint32_t*,
                                        std::int32_t level)
{
    const QString name = FMembers.GetName(dispId);
    const QString key = GetScriptClassName();
    TQuilAOManager* manager = GlobalQuilAOManager;
    const com::Ptr<IQuilAOClassDef> classDef = manager ? manager->FindClassDef(key) : nullptr;
    if (!classDef) return S_FALSE;

    DISPPARAMS none;
    DISPPARAMS& args = params ? *params : none;
    try {
        const int id = manager->FindMemberIdWithArgs(classDef.get(), name, level, flags, &args);
        if (id < 0) RaiseMemberError(id, name, ClassName());

        const com::Ptr<IQuilAOMember> member = classDef->GetMemberList()->GetMember(id);
        rScriptingParams frame{this, member, {}};
        VARIANT value;
        switch (member->GetKind() & 0x7F) {
        case QuilAOMemberKind::Function:
        case QuilAOMemberKind::Procedure:
            CheckNativeArguments(frame, args);
            RunNativeHandler(frame, value);
            break;
        case QuilAOMemberKind::Property:
        case QuilAOMemberKind::ExtProperty: {
            const com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(member);
            if (!property) break;
            if (flags & DISPATCH_PROPERTYGET) {
                if (property->GetWriteOnly())
                    throw QuilAO_Exception(QStringLiteral("Property is write-only!"));
                if (const com::Ptr<IQuilAOExternalSource> getter = PropertySource(property.get(), true))
                    getter->Execute(GetDispatch().get(), level, value, args);
                if (value.vt == VT_EMPTY) {
                    QuilAOVariant native;
                    ReadNativeProperty(property.get(), native);
                    ToScriptResult(native, value);
                }
                break;
            }
            if (!(flags & DISPATCH_PROPERTYPUT))
                throw QuilAO_Exception::CreateDetailed2(
                    QStringLiteral("C: 100"),
                    QStringLiteral(
                        "INVOKE_PROPERTYGET and INVOKE_PROPERTYSET flag is not set up in property."));
            if (property->GetReadOnly()) throw QuilAO_Exception(QStringLiteral("Property is read-only!"));
            if (const com::Ptr<IQuilAOExternalSource> setter = PropertySource(property.get(), false)) {
                VARIANT ignored;
                setter->Execute(GetDispatch().get(), level, ignored, args);
                break;
            }
            // A put without a value has nothing to write; it must not read past the arguments.
            if (args.cArgs == 0 || !args.rgvarg) RaiseMemberError(-2, name, ClassName());
            QuilAOVariant written;
            ArgToQuilAOVariant(args.rgvarg[0], written);
            WriteNativeProperty(property.get(), written);
            break;
        }
        case QuilAOMemberKind::ExtFunction:
        case QuilAOMemberKind::ExtProcedure: {
            const com::Ptr<IQuilAOExtInvokeMember> external = com::Query<IQuilAOExtInvokeMember>(member);
            if (const com::Ptr<IQuilAOExternalSource> body =
                    external ? NamedSource(external->GetSource()) : nullptr)
                body->Execute(GetDispatch().get(), level, value, args);
            break;
        }
        default:
            break;
        }
        if (result) *result = value;
        return S_OK;
    } catch (QuilAO_Exception& e) {
        // The resolution errors are named after the call as well, so the report says which
        // member of which class refused it.
        if (e.ErrorCode == DISP_E_EXCEPTION) {
            e.MemberName = rtl::ToAnsi(name);
            e.ErrorClassName = rtl::ToAnsi(key);
        }
        throw;
    }
}

void TQuilAOScripting::ToScriptResult(const QuilAOVariant& value, VARIANT& result)
{
    if (value.Type == QuilAOType::Date)
        result = VARIANT::Date(value.FloatValue);
    else if (value.Type == QuilAOType::Null)
        result = VARIANT::Null();
    else
        QuilAOVariantToOleVariant(value, result);
}

void TQuilAOScripting::RunNativeHandler(rScriptingParams& frame, VARIANT& result)
{
    IQuilAOMember* member = frame.Member.get();
    if (auto* function = dynamic_cast<TQuilAOFunction*>(member)) {
        QuilAOVariant answer;
        if (function->GetHandler()) function->GetHandler()(function->GetHandlerData(), frame, answer);
        ToScriptResult(answer, result);
    } else if (auto* procedure = dynamic_cast<TQuilAOProcedure*>(member)) {
        if (procedure->GetHandler()) procedure->GetHandler()(procedure->GetHandlerData(), frame);
    }
}

void TQuilAOScripting::CheckNativeArguments(rScriptingParams& frame, const DISPPARAMS& args)
{
    const com::Ptr<IQuilAOInvokeMember> invokable = com::Query<IQuilAOInvokeMember>(frame.Member);
    if (!invokable) return;
    const com::Ptr<IQuilAOParamDefList> params = invokable->GetParams();
    const int expected = std::min(params ? params->GetCount() : 0, static_cast<int>(frame.Params.size()));
    const int obtained = static_cast<int>(args.cArgs);
    const QString memberName = frame.Member->GetName();
    if (obtained < expected || (expected > 0 && !args.rgvarg))
        throw EQuilException(
            QStringLiteral("Incorrect number of parameters\r\n\r\n") + memberName +
                QStringLiteral("\r\nExpected number of parameters: ") + QString::number(expected) +
                QStringLiteral("\r\nObtained number of parameters: ") + QString::number(obtained),
            QString(), 1012, 4, 0);
    for (int i = 0; i < expected; ++i) {
        // The arguments come last first; counting from the end keeps parameter i on argument i
        // also when a member has more parameters than the frame holds.
        const VARIANT& arg = args.rgvarg[obtained - 1 - i];
        const com::Ptr<IQuilAOParamDef> param = params->GetParam(i);
        if (!param->AcceptsVarType(arg.vt))
            throw EQuilException(
                QStringLiteral("Incorrect type of %1. parameter.").arg(i + 1) + QStringLiteral("\r\n\r\n") +
                    memberName + QStringLiteral("\r\nExpected parameter type: ") +
                    DataTypeName(param->GetDataType()) + QStringLiteral("\r\nObtained parameter type: ") +
                    DataTypeName(VarTypeToQuilAODataType(arg.vt)),
                QString(), 1012, 4, 0);
        ArgToQuilAOVariant(arg, frame.Params[static_cast<std::size_t>(i)]);
    }
}

// --- TQuilAOScriptingFactory ---

void TQuilAOScriptingFactory::RegisterMembers(TQuilAOFactory* target, bool)
{
    Inherited::RegisterMembers(target, true);
    SetClassDefFactoryName(target, StaticClass().ClassName());
}

void TQuilAOScriptingFactory::RegisterExtraMembers()
{
    Inherited::RegisterExtraMembers();
    if (!GlobalQuilAOManager) return;
    if (const com::Ptr<IQuilAOLoader> loader =
            com::Query<IQuilAOLoader>(GlobalQuilAOManager->GetPackageManager()))
        loader->LoadExtensions(this);
}
