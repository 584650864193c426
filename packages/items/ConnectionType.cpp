#include "packages/items/ConnectionType.h"

#include "scripting/QuilAOVariant.h"

namespace {

TConnectionType* TypeOf(TQuilAO* object)
{
    return dynamic_cast<TConnectionType*>(object);
}

template <std::int32_t Kind> void KindGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(TypeOf(object)->Supports(Kind));
}

template <std::int32_t Kind> void KindSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    TypeOf(object)->SetSupported(Kind, value.BooleanValue());
}

} // namespace

void TConnectionTypeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    // Scripts read the kinds only; the reader and the editing forms set them through the setters.
    r.Property("Ado", "{3A9E52D0-6B1C-4F7E-8D24-51C7E0B9A301}", Boolean, &KindGetter<ConnectionKind::Ado>,
               &KindSetter<ConnectionKind::Ado>)
        .Caption("ADO")
        .ReadOnly()
        .Attributes({1});
    r.Property("Odbc", "{3A9E52D0-6B1C-4F7E-8D24-51C7E0B9A302}", Boolean, &KindGetter<ConnectionKind::Odbc>,
               &KindSetter<ConnectionKind::Odbc>)
        .Caption("ODBC")
        .ReadOnly()
        .Attributes({1});
    r.Property("Native", "{3A9E52D0-6B1C-4F7E-8D24-51C7E0B9A303}", Boolean,
               &KindGetter<ConnectionKind::Native>, &KindSetter<ConnectionKind::Native>)
        .Caption("Native")
        .ReadOnly()
        .Attributes({1});
    r.Property("TcpIp", "{3A9E52D0-6B1C-4F7E-8D24-51C7E0B9A304}", Boolean, &KindGetter<ConnectionKind::TcpIp>,
               &KindSetter<ConnectionKind::TcpIp>)
        .Caption("TcpIp")
        .ReadOnly()
        .Attributes({1});
}

void* TConnectionType::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConnectionType>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

bool TConnectionType::Supports(std::int32_t kind)
{
    return kind >= 0 && kind <= 7 && (FKinds & (1u << kind)) != 0;
}

void TConnectionType::SetSupported(std::int32_t kind, bool on)
{
    if (kind < 0 || kind > 7) return;
    const auto bit = static_cast<std::uint8_t>(1u << kind);
    FKinds = on ? static_cast<std::uint8_t>(FKinds | bit) : static_cast<std::uint8_t>(FKinds & ~bit);
}

void TConnectionType::CopyAllProperties(IQuilBase* source)
{
    TBase::CopyAllProperties(source);
    if (source) SetId(source->GetId());
}
