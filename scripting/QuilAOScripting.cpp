#include "scripting/QuilAOScripting.h"

#include "scripting/MemberList.h"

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

void TMembers::Put(const QString& name, std::int32_t level, std::int32_t dispId, std::uint64_t generation)
{
    std::lock_guard lock(FLock);
    const int index = IndexOfLocked(name, level);
    if (index >= 0) FItems.erase(FItems.begin() + index);
    FItems.emplace_back(name, level, dispId, generation);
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

bool TMembers::FindLevel(std::int32_t dispId, std::int32_t& level, std::uint64_t& generation) const
{
    std::lock_guard lock(FLock);
    for (const TMemberItem& own : FItems)
        if (own.DispId == dispId) {
            level = own.Level;
            generation = own.Generation;
            return true;
        }
    return false;
}

bool TMembers::FindItem(std::int32_t dispId, TMemberItem& item) const
{
    std::lock_guard lock(FLock);
    for (const TMemberItem& own : FItems)
        if (own.DispId == dispId) {
            item = own;
            return true;
        }
    return false;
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

HRESULT InvokeCatchingExceptions(EXCEPINFO* excepInfo, HRESULT (*call)(void*), void* context,
                                 bool plainExceptions)
{
    try {
        return call(context);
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
    if (void* p = com::FindInterface<IQuilAOLevelDispatch, IQuilAOLevelInvoke, IDispatchIdStamp>(this, iid))
        return p;
    return TQuilAO::GetInterface(iid);
}

const void* TQuilAOScripting::GetDispatchIdKey(std::uint64_t& generation)
{
    // The class definition, which the object holds, holds its member list.
    if (!FClassMembers)
        if (IQuilAOClassDef* classDef = ClassDefOfObject()) FClassMembers = classDef->GetMemberList().get();
    generation = FClassMembers ? FClassMembers->GetLookupGeneration() : 0;
    // A list that does not follow its changes promises nothing.
    return generation != 0 ? FClassMembers : nullptr;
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
    std::uint64_t generation = 0;
    GetDispatchIdKey(generation);
    FMembers.Put(name, level, dispIds[0], generation);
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
    TQuilAOManager* manager = GlobalQuilAOManager;
    // The object's own class definition answers for its key; the object holds it, and it holds
    // its member list.
    IQuilAOClassDef* classDef = manager ? ClassDefOfObject() : nullptr;
    if (!classDef) return S_FALSE;
    if (!FClassMembers) FClassMembers = classDef->GetMemberList().get();
    IMemberList* members = FClassMembers;
    const int index = dispId - QuilAOFirstMemberDispId;
    const com::Ptr<IQuilAOMember> named =
        members && index < members->GetCount() ? members->GetMember(index) : nullptr;
    // The name the id was looked up by; an id kept by its caller from a look-up on another object
    // of the class (for as long as the class's members stay as they were) names its member. The name
    // is read only where it is needed: for the choice among overloads and for the error texts.
    std::int32_t lookedUpLevel = 0;
    std::uint64_t lookedUpGeneration = 0;
    const bool remembered = FMembers.FindLevel(dispId, lookedUpLevel, lookedUpGeneration);
    const bool current = !remembered || (lookedUpGeneration != 0 && members &&
                                         lookedUpGeneration == members->GetLookupGeneration());
    const auto nameOfCall = [&] {
        return remembered ? FMembers.GetName(dispId) : named ? named->GetName() : QString();
    };
    QString name;

    DISPPARAMS none;
    DISPPARAMS& args = params ? *params : none;
    try {
        // An id looked up at level 0, while the members are as they were, is that of the name's
        // newest member, which the choice below takes first: when it takes the call, the choice
        // is made.
        int id = -1;
        if (level == 0 && lookedUpLevel == 0 && current && named &&
            TQuilAOManager::MemberAcceptsCall(named.get(), flags, &args)) {
            id = index;
        } else {
            name = nameOfCall();
            id = manager->FindMemberIdWithArgs(classDef, name, level, flags, &args);
        }
        if (id < 0) RaiseMemberError(id, name, ClassName());

        const com::Ptr<IQuilAOMember> member = id == index ? named : members->GetMember(id);
        VARIANT value;
        const std::int32_t kind = member->GetKind() & 0x7F;
        switch (kind) {
        case QuilAOMemberKind::Function:
        case QuilAOMemberKind::Procedure: {
            // The member took the arguments (their count and types) when it was chosen.
            rScriptingParams frame{this, member, {}};
            StoreNativeArguments(frame, args);
            RunNativeHandler(frame, value);
            break;
        }
        case QuilAOMemberKind::Property:
        case QuilAOMemberKind::ExtProperty: {
            const com::Ptr<IQuilAOProperty> property = com::Query<IQuilAOProperty>(member);
            if (!property) break;
            // Only a package-defined property has sources of its own.
            const bool external = kind == QuilAOMemberKind::ExtProperty;
            if (flags & DISPATCH_PROPERTYGET) {
                if (property->GetWriteOnly())
                    throw QuilAO_Exception(QStringLiteral("Property is write-only!"));
                if (const com::Ptr<IQuilAOExternalSource> getter =
                        external ? PropertySource(property.get(), true) : nullptr)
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
            if (const com::Ptr<IQuilAOExternalSource> setter =
                    external ? PropertySource(property.get(), false) : nullptr) {
                VARIANT ignored;
                setter->Execute(GetDispatch().get(), level, ignored, args);
                break;
            }
            // A put without a value has nothing to write; it must not read past the arguments.
            if (args.cArgs == 0 || !args.rgvarg) RaiseMemberError(-2, nameOfCall(), ClassName());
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
        if (result) *result = std::move(value);
        return S_OK;
    } catch (QuilAO_Exception& e) {
        // The resolution errors are named after the call as well, so the report says which
        // member of which class refused it.
        if (e.ErrorCode == DISP_E_EXCEPTION) {
            e.MemberName = rtl::ToAnsi(name.isEmpty() ? nameOfCall() : name);
            e.ErrorClassName = rtl::ToAnsi(GetScriptClassName());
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
    // The native kinds answer their own interfaces, which is cheaper than a cast down to the class.
    IQuilAOMember* member = frame.Member.get();
    if (const auto function = com::Query<_IQuilAOFunction>(member)) {
        QuilAOVariant answer;
        if (function->GetHandler()) function->GetHandler()(function->GetHandlerData(), frame, answer);
        ToScriptResult(answer, result);
    } else if (const auto procedure = com::Query<_IQuilAOProcedure>(member)) {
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

void TQuilAOScripting::StoreNativeArguments(rScriptingParams& frame, const DISPPARAMS& args)
{
    const int count = std::min(static_cast<int>(args.cArgs), static_cast<int>(frame.Params.size()));
    for (int i = 0; i < count; ++i)
        ArgToQuilAOVariant(args.rgvarg[static_cast<int>(args.cArgs) - 1 - i],
                           frame.Params[static_cast<std::size_t>(i)]);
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
