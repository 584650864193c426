#pragma once
// The script object "System": every script's door to the runtime objects (CreateObject), to the
// process-wide services (GetInterface), to message boxes from any thread and to the named items it
// publishes to the scripts its engine prepares later (RegisterInterface).

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"
#include "scripting/ScriptEngineServices.h"

#include <QString>

#include <cstdint>
#include <vector>

class TQuilAOSystemFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOSystemFactory, TQuilAOFactory, "QuilAOSystem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Services of higher folders that GetInterface hands out; an empty hook makes its name answer
// "not available".
struct TQuilAOSystemServices {
    com::Ptr<IDispatch> (*GetApplication)() = nullptr;
    com::Ptr<IDispatch> (*GetREManager)() = nullptr;
    // The model of the active window; empty when there is none.
    com::Ptr<IDispatch> (*GetActiveModel)() = nullptr;
};
TQuilAOSystemServices& QuilAOSystemServices();

class TQuilAOSystem : public TQuilAOScripting, public IQuilAOSystem {
public:
    TQuilAOSystem();
    ~TQuilAOSystem() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilAOSystemFactory::StaticClass();
    }
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    // The registered interfaces, in registration order.
    std::int32_t GetNamedItemCount() override { return static_cast<std::int32_t>(FInterfaces.size()); }
    void GetNamedItem(std::int32_t index, QString& name, com::Ptr<IUnknown>& item, bool& global) override;
    std::int32_t GetNumber() const { return FNumber; }

    // Raises QuilAO_Exception for a name outside the table.
    com::Ptr<IDispatch> CreateObject(const QString& className);
    com::Ptr<IDispatch> GetInterfaceByName(const QString& interfaceName);
    // Replaces the interface and flag of an item of the same name.
    void RegisterInterface(IDispatch* object, const QString& name);
    std::int32_t CreatedObjectCount() const { return static_cast<std::int32_t>(FCreated.size()); }

    // The buttons of a script's bit mask: bits 0 to 10; a negative mask selects none.
    static std::uint16_t ButtonsOfMask(std::int32_t mask);
    // Any thread.
    static std::int32_t ShowMessageDialog(std::int32_t dialogIndex, const QString& caption,
                                          const QString& msg, std::int32_t dlgType, std::int32_t buttons);

protected:
    void* GetInterface(const IID& iid) override;

private:
    struct TRegisteredInterface {
        QByteArray Name;
        com::Ptr<IDispatch> Intf;
        std::int32_t Flag = 0;
    };

    std::int32_t FNumber;
    std::vector<com::Ptr<IDispatch>> FCreated;
    std::vector<TRegisteredInterface> FInterfaces;
};

// The hook of the script executors: a new System object.
com::Ptr<IDispatch> CreateQuilAOSystem();
