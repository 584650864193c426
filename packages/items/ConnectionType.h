#pragma once
// The connection kinds that reverse engineering offers for a database platform, owned by its
// database definition: a set of kinds 0 to 7 in one byte.

#include "model/Base.h"
#include "scripting/QuilAOFactory.h"

#include <cstdint>

namespace ConnectionKind {
constexpr std::int32_t Native = 1;
constexpr std::int32_t TcpIp = 2;
constexpr std::int32_t Odbc = 3;
constexpr std::int32_t Ado = 4;
} // namespace ConnectionKind

struct IConnectionType : virtual IUnknown {
    ZMR_INTERFACE("{8F3B40B3-51D0-409E-9C66-5E38330CCA2B}")
    // False for any kind outside 0 to 7.
    virtual bool Supports(std::int32_t kind) = 0;
    // Kinds outside 0 to 7 are ignored.
    virtual void SetSupported(std::int32_t kind, bool on) = 0;
};

class TConnectionTypeFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TConnectionTypeFactory, TQuilAOFactory, "REDbConnectionType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TConnectionType : public TBase, public virtual IConnectionType {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TConnectionTypeFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 110; }
    QString GetObjectTypeName() override { return QStringLiteral("Connection Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TConnectionType); }

    bool Supports(std::int32_t kind) override;
    void SetSupported(std::int32_t kind, bool on) override;
    std::uint8_t GetKinds() const { return FKinds; }

    // The stored properties, then the source's id: a copy stands for the same connection type.
    void CopyAllProperties(IQuilBase* source) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::uint8_t FKinds = 0;
};
