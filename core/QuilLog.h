#pragma once
// The application log: every message of the run, from any thread, kept in memory, handed one at a
// time to the connected viewers on the GUI thread, shown in a dialog when the reporter asks, and
// written to "log.xml" while the log file is switched on.

#include "platform/com/Com.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Object.h"

#include <QMutex>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

// One message, copied by value.
struct TLogItem {
    double DateTime = 0; // local time in days since 1899-12-30; the fraction is the time of day
    std::int32_t Category = 0;
    std::int32_t MessageType = 0;
    std::int32_t ThreadID = 0; // the operating system's id of the reporting thread
    std::int32_t InstanceID = 0;
    QString ShortText;
    QString LongText;
    bool ShowDialog = false;
    std::int32_t ID = 0; // 1 for the first message of the run, then counting up
};

// The message types of the log.
constexpr std::int32_t kLogNone = 0;
constexpr std::int32_t kLogInformation = 1;
constexpr std::int32_t kLogHint = 2;
constexpr std::int32_t kLogWarning = 3;
constexpr std::int32_t kLogError = 4;
constexpr std::int32_t kLogFatalError = 5;
constexpr std::int32_t kLogInternalError = 6;

// The name of a message type (0 "None" to 6 "Internal Error") as the log file writes it and viewers
// show it; empty for any other value.
QString LogMessageTypeName(std::int32_t messageType);

struct ILogFile : virtual IUnknown {
    ZMR_INTERFACE("{55932326-3426-4FF1-8F06-F1620F1FF73A}")
    // Switching on prepares the document; switching off writes it to the file.
    virtual void SetActive(bool active) = 0;
    virtual bool GetActive() = 0;
    // Off: the messages are added to those already in the file.
    virtual void SetOverwrite(bool overwrite) = 0;
    virtual bool GetOverwrite() = 0;
    virtual QString GetFileName() = 0;
    // While switched on, the messages so far go to the old file and the following ones to the new.
    virtual void SetFileName(const QString& fileName) = 0;
    virtual void WriteItem(const TLogItem& item) = 0;
};

// Every operation may be called from any thread and raises nothing: a failure inside is shown in an
// error dialog and a getter then answers -1 (GetCategory), 0 or an empty text.
struct ILog : virtual IUnknown {
    ZMR_INTERFACE("{4C09CE67-B845-42AC-801B-3B6190ED1B26}")
    virtual std::int32_t GetCount() = 0;
    virtual void AddMessage(const QString& shortText, const QString& longText, std::int32_t category,
                            std::int32_t messageType, std::int32_t instanceId, bool showDialog) = 0;
    virtual void Clear() = 0;
    // Fields of the stored message at a 0-based position.
    virtual double GetDateTime(std::int32_t index) = 0;
    virtual std::int32_t GetCategory(std::int32_t index) = 0;
    virtual std::int32_t GetMessageType(std::int32_t index) = 0;
    virtual QString GetShortText(std::int32_t index) = 0;
    virtual QString GetLongText(std::int32_t index) = 0;
    virtual std::int32_t GetThreadID(std::int32_t index) = 0;
    virtual std::int32_t GetInstanceID(std::int32_t index) = 0;
    virtual std::int32_t GetMessageID(std::int32_t index) = 0;
    // Counts the instance counter up and answers the new value (1, 2, 3...).
    virtual std::int32_t NewInstanceID() = 0;
    // "Information", "Warning", "Error" or "Internal Error" for 1, 3, 4 and 6; empty for all others.
    virtual QString GetMessageTypeName(std::int32_t messageType) = 0;
    virtual com::Ptr<ILogFile> GetLogFile() = 0;
    // Answers the instance counter's value, then counts it up.
    virtual std::int32_t TakeInstanceID() = 0;
};

// The sink of log viewers, called once per message on the GUI thread. Viewers connect through the
// log's IConnectionPointContainer, on the GUI thread.
struct ILogEvents : virtual IUnknown {
    ZMR_INTERFACE("{05840A7D-1CE9-4AE8-8F36-4071D1B5C09E}")
    virtual void OnMessage(const QString& shortText, const QString& longText, std::int32_t id,
                           std::int32_t instanceId, std::int32_t threadId, std::int32_t messageType,
                           std::int32_t category, double dateTime) = 0;
};

class TSendThread;

class TLog : public com::Object<ILog, IConnectionPointContainer> {
public:
    TLog();
    // Undelivered messages are dropped; the send thread is stopped without waiting for the GUI
    // thread. A viewer must not drop the last reference to the log from inside OnMessage.
    ~TLog() override;

    std::int32_t GetCount() override;
    void AddMessage(const QString& shortText, const QString& longText, std::int32_t category,
                    std::int32_t messageType, std::int32_t instanceId, bool showDialog) override;
    void Clear() override;
    double GetDateTime(std::int32_t index) override;
    std::int32_t GetCategory(std::int32_t index) override;
    std::int32_t GetMessageType(std::int32_t index) override;
    QString GetShortText(std::int32_t index) override;
    QString GetLongText(std::int32_t index) override;
    std::int32_t GetThreadID(std::int32_t index) override;
    std::int32_t GetInstanceID(std::int32_t index) override;
    std::int32_t GetMessageID(std::int32_t index) override;
    std::int32_t NewInstanceID() override;
    QString GetMessageTypeName(std::int32_t messageType) override;
    com::Ptr<ILogFile> GetLogFile() override;
    std::int32_t TakeInstanceID() override;

    std::vector<com::Ptr<IConnectionPoint>> EnumConnectionPoints() override;
    HRESULT FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point) override;

private:
    template <class T> T Field(std::int32_t index, T TLogItem::*field, T failed);

    std::unique_ptr<TSendThread> FSendThread;
    std::atomic<std::int32_t> FInstanceCounter{0};
    std::atomic<std::int32_t> FMessageCounter{0};
    std::vector<TLogItem> FItems;
    com::ConnectionPoints FConnectionPoints;
    com::ConnectionPoint<ILogEvents>* FEventsPoint;
    com::Ptr<ILogFile> FLogFile;
    QMutex FItemLock;
    QMutex FQueueLock;
    QMutex FInstanceLock;
    QSemaphore FSemaphore;
};

// The process's one log, made when the program starts and released when it ends:
// `GlobalLog->AddMessage(...)`. Do not report from destructors of static objects.
struct GlobalLogAccess {
    ILog* get() const;
    ILog* operator->() const { return get(); }
    operator com::Ptr<ILog>() const { return com::Ptr<ILog>(get()); }
};
inline constexpr GlobalLogAccess GlobalLog{};

// Reports a failure inside the log: the GUI thread shows "Error - " and the message in an error
// dialog; the caller does not wait for it.
class TExceptionThread {
public:
    static void Start(const QString& message);
    static void Start(const std::exception& e);
};

// The message of any exception as wide text: the program's own 8-bit message through the system
// code page, any other exception's text as UTF-8.
QString ExceptionMessage(const std::exception& e);
