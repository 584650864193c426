#pragma once
// Items for the list tests: a core item with a name, an ordinal and a formatted name, and an object
// that reports its destruction; and a catcher of list errors.

#include "core/FormattedName.h"
#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "platform/rtl/Exception.h"

#include <string>

namespace listtest {

class Item : public TQuilInterfacedObject, public IQuilBaseCore, public IFormattedName {
public:
    explicit Item(const QString& name = QString(), std::int32_t ordinal = 0) : FName(name), FOrdinal(ordinal)
    {
    }

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }
    QString GetFormattedName() override { return QStringLiteral("\"%1\"").arg(FName); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore, IFormattedName>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QString FName;
    std::int32_t FOrdinal;
};

// Offers nothing but its identity.
class Bare : public TQuilInterfacedObject {};

class Tracked : public TQuilInterfacedObject {
public:
    explicit Tracked(bool& destroyed) : FDestroyed(destroyed) {}
    ~Tracked() override { FDestroyed = true; }

private:
    bool& FDestroyed;
};

// The message of the list error the call raises, or "no error".
template <class F> std::string ListErrorOf(F&& f)
{
    try {
        f();
    } catch (const rtl::EListError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace listtest
