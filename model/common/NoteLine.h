#pragma once
// Note lines: the model link between a note and another model object (either end may be the
// note). Its name is always "Line". A note line that no workspace shows is dropped by the model's
// repair.

#include "model/LinkObject.h"

#include <cstdint>

struct INoteLine : virtual IQuilBase {
    ZMR_INTERFACE("{AC541D39-533B-44CA-B312-98235D0F5B26}")
};

constexpr std::int32_t kNoteLineObjectType = 1003;

// Script class "NoteLine".
class TNoteLineFactory : public TLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TNoteLineFactory, TLinkObjectFactory, "NoteLine")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TNoteLine : public TLinkObject, public virtual INoteLine {
public:
    TNoteLine(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TNoteLineFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TNoteLine); }
    std::int32_t GetObjectType() override { return kNoteLineObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Line"); }
    QString GetName() override { return QStringLiteral("Line"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // With both ends set: the base step, then both ends link this line again.
    void RestoreBackLinks() override;
    // The link check, then the line removes itself when the model has workspaces and none shows it.
    bool CheckValidity() override;

protected:
    void* GetInterface(const IID& iid) override;
};
