#pragma once
// The reference-counted interface base in place of COM: IUnknown, result codes, interface ids
// and the intrusive interface pointer.

#include <QUuid>

#include <cstdint>
#include <type_traits>
#include <utility>

using HRESULT = std::int32_t;
using GUID = QUuid;
using IID = QUuid;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202);

constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
constexpr bool Failed(HRESULT hr) { return hr < 0; }

namespace com {

constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Compile-time GUID from its registry text "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
consteval QUuid Guid(const char (&text)[39])
{
    constexpr int dashes[] = {9, 14, 19, 24};
    if (text[0] != '{' || text[37] != '}') throw "GUID text must be braced";
    for (int d : dashes)
        if (text[d] != '-') throw "GUID text has a misplaced dash";
    std::uint8_t bytes[16] = {};
    int n = 0;
    for (int i = 1; i < 37; ++i) {
        if (text[i] == '-') continue;
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) throw "GUID text holds a non-hexadecimal digit";
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        ++i;
    }
    const unsigned l = (unsigned(bytes[0]) << 24) | (unsigned(bytes[1]) << 16) | (unsigned(bytes[2]) << 8) |
                       bytes[3];
    return QUuid(l, static_cast<ushort>((bytes[4] << 8) | bytes[5]), static_cast<ushort>((bytes[6] << 8) | bytes[7]),
                 bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

} // namespace com

// Every interface names its id with this, so code asks for it as IID_OF(IFoo).
#define ZMR_INTERFACE(text) static constexpr QUuid kIID = com::Guid(text);
#define IID_OF(I) (I::kIID)

struct IUnknown {
    ZMR_INTERFACE("{00000000-0000-0000-C000-000000000046}")
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::int32_t AddRef() = 0;
    virtual std::int32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

namespace com {

// Intrusive interface pointer: holds one counted reference.
template <class T>
class Ptr {
public:
    Ptr() noexcept = default;
    Ptr(std::nullptr_t) noexcept {}
    Ptr(T* p) noexcept : p_(p) { if (p_) p_->AddRef(); }
    Ptr(const Ptr& o) noexcept : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) noexcept : Ptr(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(Ptr<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~Ptr() { reset(); }

    Ptr& operator=(const Ptr& o) noexcept { Ptr(o).swap(*this); return *this; }
    Ptr& operator=(Ptr&& o) noexcept { Ptr(std::move(o)).swap(*this); return *this; }
    Ptr& operator=(T* p) noexcept { Ptr(p).swap(*this); return *this; }
    Ptr& operator=(std::nullptr_t) noexcept { reset(); return *this; }

    // Takes over a reference the caller already owns, without counting it again.
    static Ptr attach(T* p) noexcept { Ptr r; r.p_ = p; return r; }
    T* detach() noexcept { return std::exchange(p_, nullptr); }
    void reset() noexcept { if (T* p = std::exchange(p_, nullptr)) p->Release(); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    // Out-parameter slot: releases what it holds and hands out the raw slot.
    T** put() noexcept { reset(); return &p_; }
    void** putVoid() noexcept { return reinterpret_cast<void**>(put()); }

    friend bool operator==(const Ptr& a, const Ptr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ptr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

// QueryInterface through a typed pointer; an empty pointer when the object lacks the interface.
template <class T, class U>
Ptr<T> Query(U* object)
{
    Ptr<T> result;
    if (object) object->QueryInterface(IID_OF(T), result.putVoid());
    return result;
}
template <class T, class U>
Ptr<T> Query(const Ptr<U>& object)
{
    return Query<T>(object.get());
}

// The IUnknown identity of an object, for comparing two interface pointers of one object.
template <class U>
IUnknown* Identity(U* object)
{
    if (!object) return nullptr;
    IUnknown* unk = nullptr;
    if (Failed(object->QueryInterface(IID_OF(IUnknown), reinterpret_cast<void**>(&unk))) || !unk) return nullptr;
    unk->Release();
    return unk;
}

// Two interface pointers of one object; never for nil.
inline bool SameObject(IUnknown* a, IUnknown* b)
{
    return a && b && Identity(a) == Identity(b);
}

// Answers the interface of `self` among Is... that matches iid, or nullptr.
template <class... Is, class Self>
void* FindInterface(Self* self, const IID& iid)
{
    void* found = nullptr;
    ((found == nullptr && iid == IID_OF(Is) ? (found = static_cast<Is*>(self), 0) : 0), ...);
    return found;
}

} // namespace com
