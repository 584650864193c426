#pragma once
// A light entry standing for a user or group in a membership list of a dialog: the object's id,
// its owner's id, name and caption, and the entry's status (0 unchanged, 1 added here, 3 removed
// here, 4 removal written, 5 held by another edit object).

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"

#include <QString>

#include <cstdint>

struct IStatusedQuilBaseCore : virtual IQuilBaseCore {
    ZMR_INTERFACE("{D524E858-F61A-511C-B317-95B22E52C53E}") // the name-based GUID of "IStatusedQuilBaseCore"
    virtual std::uint8_t GetStatus() = 0;
    virtual void SetStatus(std::uint8_t status) = 0;
    virtual GUID GetOwnerId() = 0;
    virtual QString GetCaption() = 0;
};

namespace MembershipStatus {
constexpr std::uint8_t Unchanged = 0;
constexpr std::uint8_t Added = 1;
constexpr std::uint8_t Removed = 3;
constexpr std::uint8_t RemovalWritten = 4;
constexpr std::uint8_t Unavailable = 5;
} // namespace MembershipStatus

class TStatusedQuilBaseCore : public TQuilInterfacedObject, public virtual IStatusedQuilBaseCore {
public:
    TStatusedQuilBaseCore(const GUID& id, const GUID& ownerId, const QString& name, const QString& caption,
                          std::uint8_t status)
        : FOwnerId(ownerId), FName(name), FCaption(caption), FStatus(status)
    {
        FId = id;
    }

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }
    std::uint8_t GetStatus() override { return FStatus; }
    void SetStatus(std::uint8_t status) override { FStatus = status; }
    GUID GetOwnerId() override { return FOwnerId; }
    QString GetCaption() override { return FCaption; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IStatusedQuilBaseCore, IQuilBaseCore>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    GUID FOwnerId;
    QString FName;
    QString FCaption;
    std::int32_t FOrdinal = 0;
    std::uint8_t FStatus = 0;
};
