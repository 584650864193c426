#pragma once
// The script object "Log": information, warning and error messages from scripts to the application
// log. Every object tags its messages with an instance id of its own, taken from the log when the
// object is made. A headless run also echoes the messages (see SetQuilAOLogEcho).

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOScripting.h"

#include <QString>

#include <cstdint>

struct IQuilAOLog : virtual IUnknown {
    ZMR_INTERFACE("{2EAF5033-9262-4DDD-A441-9028940BB9A1}")
    virtual std::int32_t GetInstanceId() = 0;
};

class TQuilAOLogFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOLogFactory, TQuilAOFactory, "QuilAOLog")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilAOLog : public TQuilAOScripting, public IQuilAOLog {
public:
    // Message types of the application log.
    static constexpr std::int32_t Information = 1;
    static constexpr std::int32_t Warning = 3;
    static constexpr std::int32_t Error = 4;
    // The category of every message a script logs.
    static constexpr std::int32_t Category = 1002;

    TQuilAOLog();

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilAOLogFactory::StaticClass();
    }
    std::int32_t GetInstanceId() override { return FInstanceId; }
    void SetInstanceId(std::int32_t id) { FInstanceId = id; }
    // Any thread.
    void Write(std::int32_t messageType, const QString& brief, const QString& detailed);

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FInstanceId;
};

// Called for every message a Log object writes, after the application log has it, on the thread of
// the script; none (the default) echoes nothing. A headless run prints the messages with it.
using TQuilAOLogEcho = void (*)(std::int32_t messageType, const QString& brief, const QString& detailed);
void SetQuilAOLogEcho(TQuilAOLogEcho echo);
