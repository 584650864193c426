#include "platform/com/AutoObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace com {

AutoObject::AutoObject() = default;

AutoObject::~AutoObject() = default;

HRESULT AutoObject::GetTypeInfoCount(std::uint32_t* count)
{
    return IDispatch::GetTypeInfoCount(count);
}

HRESULT AutoObject::GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info)
{
    return IDispatch::GetTypeInfo(index, lcid, info);
}

HRESULT AutoObject::GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                  DISPID* dispIds)
{
    return IDispatch::GetIDsOfNames(iid, names, count, lcid, dispIds);
}

HRESULT AutoObject::Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr)
{
    return IDispatch::Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
}

HRESULT AutoObject::InterfaceSupportsErrorInfo(const IID& iid)
{
    return iid == IID_OF(IDispatch) ? S_OK : S_FALSE;
}

HRESULT AutoObject::GetClassInfo(ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL;
}

void AutoObject::AfterConstruction()
{
    try {
        Initialize();
    } catch (...) {
        delete this;
        throw;
    }
}

std::int32_t AutoObject::ObjAddRef()
{
    return ++FRefCount;
}

HRESULT AutoObject::ObjQueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    void* found = GetInterface(iid);
    *object = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

std::int32_t AutoObject::ObjRelease()
{
    const std::int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
}

void* AutoObject::GetInterface(const IID& iid)
{
    if (iid == IID_OF(IUnknown)) return static_cast<IUnknown*>(static_cast<IDispatch*>(this));
    return FindInterface<IDispatch, ISupportErrorInfo, IProvideClassInfo>(this, iid);
}

QString AutoObject::ClassName() const
{
    return PlainTypeName(typeid(*this).name());
}

QString PlainTypeName(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    // Namespaces end at the last "::" in front of any template argument list.
    const qsizetype templateStart = name.indexOf(QLatin1Char('<'));
    const QString head = templateStart < 0 ? name : name.left(templateStart);
    const qsizetype cut = head.lastIndexOf(QLatin1String("::"));
    return cut < 0 ? name : name.mid(cut + 2);
}

} // namespace com
