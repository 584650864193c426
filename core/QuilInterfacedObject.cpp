#include "core/QuilInterfacedObject.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"

#include <cxxabi.h>

#include <memory>
#include <typeinfo>

TQuilInterfacedObject::TQuilInterfacedObject() : FId(com::CreateGuid()) {}

TQuilInterfacedObject::~TQuilInterfacedObject() = default;

void TQuilInterfacedObject::AfterConstruction()
{
    if (!FNoRefCount) --FRefCount;
}

HRESULT TQuilInterfacedObject::QueryInterface(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    void* found = GetInterface(iid);
    *object = found;
    if (!found) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

void* TQuilInterfacedObject::GetInterface(const IID& iid)
{
    if (iid == IID_OF(IUnknown)) return static_cast<IUnknown*>(this);
    return com::FindInterface<IQuilIdentity>(this, iid);
}

std::int32_t TQuilInterfacedObject::AddRef()
{
    if (FNoRefCount) return -1;
    return ++FRefCount;
}

std::int32_t TQuilInterfacedObject::Release()
{
    if (FNoRefCount) return -1;
    const std::int32_t n = --FRefCount;
    if (n == 0) delete this;
    return n;
}

QString TQuilInterfacedObject::ClassName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

void TQuilInterfacedObject::Free()
{
    if (!FNoRefCount && FRefCount.load() != 0)
        throw EQuilInternalException(QStringLiteral("%1 RefCount = %2").arg(ClassName()).arg(FRefCount.load()),
                                     QString(), 1001, 0);
    delete this;
}

void* _TBaseIdOnly::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IBaseIdOnly>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

namespace {
std::atomic<std::int32_t> g_objectSerial{0};
}

std::int32_t NextObjectSerial()
{
    return ++g_objectSerial;
}

TNamedObject::TNamedObject() : FSerial(NextObjectSerial()) {}

void TNamedObject::SetName(const QString& name)
{
    FName = name;
    FUpperName = rtl::AnsiAsciiUpper(name);
}

void* TNamedObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INamedObject>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
