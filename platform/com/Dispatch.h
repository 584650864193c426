#pragma once
// The automation dispatch interface through which scripts reach objects and objects reach scripts:
// name look-up, invocation with a block of arguments, and the exception information of a failed
// call.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

using DISPID = std::int32_t;
using LCID = std::uint32_t;
using BSTR = QString; // a null QString is the null BSTR
using SCODE = std::int32_t;

class VARIANT;
struct DISPPARAMS;

// Invoke flags.
constexpr std::uint16_t DISPATCH_METHOD = 1;
constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

// Reserved dispatch ids.
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr DISPID DISPID_NEWENUM = -4;

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000B);
constexpr HRESULT DISP_E_UNKNOWNLCID = static_cast<HRESULT>(0x8002000C);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000D);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000E);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000F);
constexpr HRESULT DISP_E_BADCALLEE = static_cast<HRESULT>(0x80020010);
constexpr HRESULT DISP_E_NOTACOLLECTION = static_cast<HRESULT>(0x80020011);

// What a failed Invoke tells its caller; the caller owns the texts.
struct EXCEPINFO {
    std::uint16_t wCode = 0;
    std::uint16_t wReserved = 0;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    std::uint32_t dwHelpContext = 0;
    void* pvReserved = nullptr;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
    SCODE scode = 0;
};

// Type information is not described on this platform; the interface exists so that the dispatch
// operations keep their shape.
struct ITypeInfo : virtual IUnknown {
    ZMR_INTERFACE("{00020401-0000-0000-C000-000000000046}")
};

// The operations answer as an object without type information and without names, so an object
// that offers IDispatch only as an identity needs to implement none of them.
struct IDispatch : virtual IUnknown {
    ZMR_INTERFACE("{00020400-0000-0000-C000-000000000046}")

    virtual HRESULT GetTypeInfoCount(std::uint32_t* count)
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    virtual HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info)
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    // Fills dispIds[0..count) with DISPID_UNKNOWN for names it does not know.
    virtual HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                                  DISPID* dispIds)
    {
        if (dispIds)
            for (std::uint32_t i = 0; i < count; ++i)
                dispIds[i] = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // params holds the arguments last first (DISPPARAMS); result and excepInfo may be null.
    virtual HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr)
    {
        return DISP_E_MEMBERNOTFOUND;
    }
};
