#include "core/QuilLog.h"

#include "platform/msxml/Document.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QMutexLocker>
#include <QRecursiveMutex>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <mutex>
#include <thread>

namespace {

const QString kMessageTypeNames[] = {
    QStringLiteral("None"),           QStringLiteral("Information"), QStringLiteral("Hint"),
    QStringLiteral("Warning"),        QStringLiteral("Error"),       QStringLiteral("Fatal Error"),
    QStringLiteral("Internal Error"),
};

// Log date-times count days from 1899-12-30 in local time; the fraction is the time of day.
QDate DateTimeEpoch()
{
    return QDate(1899, 12, 30);
}

double NowAsDateTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    return static_cast<double>(DateTimeEpoch().daysTo(now.date())) +
           now.time().msecsSinceStartOfDay() / 86400000.0;
}

void SplitDateTime(double dateTime, QDate& date, QTime& time)
{
    const double days = std::trunc(dateTime);
    date = DateTimeEpoch().addDays(static_cast<qint64>(days));
    const long long ms = std::min<long long>(std::llround(std::abs(dateTime - days) * 86400000.0), 86399999);
    time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QString ShortDateText(const QDate& date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

// The locale's long time format without its time-zone part, which the file's times never carried.
QString LongTimeText(const QTime& time)
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.simplified());
}

template <class Fn> void Reporting(Fn&& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        TExceptionThread::Start(e);
    } catch (...) {
        TExceptionThread::Start(QStringLiteral("Unknown exception"));
    }
}

} // namespace

QString LogMessageTypeName(std::int32_t messageType)
{
    if (messageType < 0 || messageType >= static_cast<std::int32_t>(std::size(kMessageTypeNames)))
        return QString();
    return kMessageTypeNames[messageType];
}

QString ExceptionMessage(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const rtl::Exception*>(&e)) return own->Message();
    return QString::fromUtf8(e.what());
}

// --- TExceptionThread ---

void TExceptionThread::Start(const QString& message)
{
    // The report keeps its own copy of the message, as an exception of the base class.
    const rtl::Exception copy(message);
    const QString text = QStringLiteral("Error - ") + copy.Message();
    if (!QCoreApplication::instance()) {
        // Nobody serves the GUI thread's queue any more (the program is ending): say it here.
        qWarning("%s", qPrintable(text));
        return;
    }
    rtl::Queue([text] { rtl::Ui().MessageDlg({text, rtl::MsgDlgType::Error, rtl::mbOK, 0}); });
}

void TExceptionThread::Start(const std::exception& e)
{
    Start(ExceptionMessage(e));
}

// --- TLogFile ---

namespace {

class TLogFile : public com::Object<ILogFile> {
public:
    ~TLogFile() override
    {
        Reporting([this] {
            QMutexLocker lock(&FLock);
            Save();
        });
    }

    void SetActive(bool active) override
    {
        Reporting([&] {
            QMutexLocker lock(&FLock);
            if (active == FActive) return;
            FActive = active;
            if (active)
                Open();
            else
                Save();
        });
    }
    bool GetActive() override
    {
        QMutexLocker lock(&FLock);
        return FActive;
    }
    void SetOverwrite(bool overwrite) override
    {
        QMutexLocker lock(&FLock);
        FOverwrite = overwrite;
    }
    bool GetOverwrite() override
    {
        QMutexLocker lock(&FLock);
        return FOverwrite;
    }
    QString GetFileName() override
    {
        QMutexLocker lock(&FLock);
        return FFileName;
    }
    void SetFileName(const QString& fileName) override
    {
        Reporting([&] {
            QMutexLocker lock(&FLock);
            if (fileName == FFileName) return;
            const bool wasOpen = FOpen;
            // The messages so far go to the old file; when that save fails they stay in the
            // document and reach the new file instead of being lost.
            if (wasOpen) Reporting([this] { Save(); });
            FFileName = fileName;
            if (wasOpen && !FOpen) Open();
        });
    }
    void WriteItem(const TLogItem& item) override
    {
        Reporting([&] {
            QMutexLocker lock(&FLock);
            if (FOpen) AppendMessage(item);
        });
    }

private:
    // Prepares the document to take messages.
    void Open()
    {
        if (FOpen) return;
        // Appending: a missing or unreadable file is no error, the document then starts empty.
        // Overwriting: a new document drops the old messages at once (removed nodes would stay in
        // memory as long as the document).
        if (!FOverwrite)
            FDocument.Load(FFileName);
        else
            FDocument.Clear();
        if (!FDocument.DocumentElement()) {
            FDocument.SetDeclaration(true);
            FDocument.AsNode().AppendChild(FDocument.CreateElement(QStringLiteral("messages")));
        }
        FOpen = true;
    }

    // Writes the document to the file. On failure it stays open, so no message is lost and the
    // next switch-off or release tries again.
    void Save()
    {
        if (!FOpen) return;
        FDocument.Save(FFileName);
        FOpen = false;
    }

    void AppendMessage(const TLogItem& item)
    {
        QDate date;
        QTime time;
        SplitDateTime(item.DateTime, date, time);
        msxml::Node message = FDocument.CreateElement(QStringLiteral("Message"));
        message.SetAttribute(QStringLiteral("ID"), QString::number(item.ID));
        const std::pair<QString, QString> children[] = {
            {QStringLiteral("ShortText"), item.ShortText},
            {QStringLiteral("LongText"), item.LongText},
            {QStringLiteral("Category"), QString::number(item.Category)},
            {QStringLiteral("ThreadID"), QString::number(item.ThreadID)},
            {QStringLiteral("InstanceID"), QString::number(item.InstanceID)},
            {QStringLiteral("Date"), ShortDateText(date)},
            {QStringLiteral("Time"), LongTimeText(time)},
            {QStringLiteral("MessageType"), LogMessageTypeName(item.MessageType)},
        };
        for (const auto& [name, text] : children)
            message.AppendChild(FDocument.CreateElement(name)).SetText(text);
        FDocument.DocumentElement().AppendChild(message);
    }

    // A bare name: the process's current folder.
    QString FFileName = QStringLiteral("log.xml");
    bool FOpen = false;
    bool FOverwrite = true;
    bool FActive = false;
    // Taken again inside itself when a rename saves.
    QRecursiveMutex FLock;
    msxml::Document FDocument;
};

} // namespace

// --- TSendThread ---

// Waits for queued messages and has the GUI thread deliver them, one at a time, oldest first. The
// GUI thread runs each delivery from its queue while this thread waits for it; stopping wakes this
// thread without the GUI thread's help, and a delivery still queued then does nothing.
class TSendThread {
public:
    TSendThread(QMutex& queueLock, QSemaphore& semaphore, com::ConnectionPoint<ILogEvents>* events)
        : FQueueLock(queueLock), FSemaphore(semaphore), FEvents(events), FShared(std::make_shared<Shared>())
    {
        FThread = std::thread([this] { Execute(); });
    }

    ~TSendThread()
    {
        {
            std::lock_guard lock(FShared->mutex);
            FShared->terminated = true;
        }
        FShared->changed.notify_all();
        FSemaphore.release();
        FThread.join();
    }

    // The caller holds the queue lock.
    void Push(const TLogItem& item) { FQueue.push_back(item); }

private:
    struct Shared {
        std::mutex mutex; // held while a delivery runs, so the log cannot go meanwhile
        std::condition_variable changed;
        bool terminated = false;
        bool delivered = false;
    };

    void Execute()
    {
        try {
            for (;;) {
                FSemaphore.acquire();
                std::unique_lock lock(FShared->mutex);
                if (FShared->terminated) return;
                FShared->delivered = false;
                rtl::Queue([shared = FShared, this] {
                    std::lock_guard lock(shared->mutex);
                    if (shared->terminated) return;
                    DeliverNext();
                    shared->delivered = true;
                    shared->changed.notify_all();
                });
                FShared->changed.wait(lock, [this] { return FShared->delivered || FShared->terminated; });
                if (FShared->terminated) return;
            }
        } catch (const std::exception& e) {
            TExceptionThread::Start(e);
        } catch (...) {
            TExceptionThread::Start(QStringLiteral("Unknown exception"));
        }
    }

    // GUI thread.
    void DeliverNext()
    {
        TLogItem item;
        {
            QMutexLocker lock(&FQueueLock);
            if (FQueue.empty()) return;
            item = std::move(FQueue.front());
            FQueue.pop_front();
        }
        Reporting([&] {
            FEvents->ForEach([&](ILogEvents* sink) {
                sink->OnMessage(item.ShortText, item.LongText, item.ID, item.InstanceID, item.ThreadID,
                                item.MessageType, item.Category, item.DateTime);
            });
            if (item.ShowDialog)
                rtl::Ui().MessageDlg({item.ShortText, rtl::MsgDlgType::Custom, rtl::mbOK, 0});
        });
    }

    QMutex& FQueueLock;
    QSemaphore& FSemaphore;
    com::ConnectionPoint<ILogEvents>* FEvents;
    std::deque<TLogItem> FQueue;
    std::shared_ptr<Shared> FShared;
    std::thread FThread;
};

// --- TLog ---

TLog::TLog() : FConnectionPoints(this)
{
    // Makes the GUI thread's queue before the log, so the queue outlives a log that lives until
    // the program ends.
    rtl::IsMainThread();
    FEventsPoint = FConnectionPoints.Add<ILogEvents>();
    FLogFile = com::Ptr<ILogFile>(new TLogFile);
    FSendThread = std::make_unique<TSendThread>(FQueueLock, FSemaphore, FEventsPoint);
}

TLog::~TLog()
{
    FSendThread.reset();
}

std::int32_t TLog::GetCount()
{
    QMutexLocker lock(&FItemLock);
    return static_cast<std::int32_t>(FItems.size());
}

void TLog::AddMessage(const QString& shortText, const QString& longText, std::int32_t category,
                      std::int32_t messageType, std::int32_t instanceId, bool showDialog)
{
    Reporting([&] {
        TLogItem item;
        item.DateTime = NowAsDateTime();
        item.Category = category;
        item.MessageType = messageType;
        item.InstanceID = instanceId;
        item.ShortText = shortText;
        item.LongText = longText;
        item.ShowDialog = showDialog;
        item.ThreadID = static_cast<std::int32_t>(::gettid());
        item.ID = ++FMessageCounter;
        {
            QMutexLocker lock(&FQueueLock);
            FSendThread->Push(item);
        }
        FLogFile->WriteItem(item); // reports its own failures
        {
            QMutexLocker lock(&FItemLock);
            FItems.push_back(item);
        }
        FSemaphore.release();
    });
}

void TLog::Clear()
{
    Reporting([this] {
        QMutexLocker lock(&FItemLock);
        FItems.clear();
    });
}

template <class T> T TLog::Field(std::int32_t index, T TLogItem::*field, T failed)
{
    T result = failed;
    Reporting([&] {
        QMutexLocker lock(&FItemLock);
        if (index < 0 || static_cast<size_t>(index) >= FItems.size())
            throw rtl::EListError::IndexOutOfBounds(index);
        result = FItems[static_cast<size_t>(index)].*field;
    });
    return result;
}

double TLog::GetDateTime(std::int32_t index)
{
    return Field(index, &TLogItem::DateTime, 0.0);
}

std::int32_t TLog::GetCategory(std::int32_t index)
{
    return Field(index, &TLogItem::Category, -1);
}

std::int32_t TLog::GetMessageType(std::int32_t index)
{
    return Field(index, &TLogItem::MessageType, 0);
}

QString TLog::GetShortText(std::int32_t index)
{
    return Field(index, &TLogItem::ShortText, QString());
}

QString TLog::GetLongText(std::int32_t index)
{
    return Field(index, &TLogItem::LongText, QString());
}

std::int32_t TLog::GetThreadID(std::int32_t index)
{
    return Field(index, &TLogItem::ThreadID, 0);
}

std::int32_t TLog::GetInstanceID(std::int32_t index)
{
    return Field(index, &TLogItem::InstanceID, 0);
}

std::int32_t TLog::GetMessageID(std::int32_t index)
{
    return Field(index, &TLogItem::ID, 0);
}

std::int32_t TLog::NewInstanceID()
{
    // Atomic, so a concurrent TakeInstanceID never hands out the same number.
    return ++FInstanceCounter;
}

QString TLog::GetMessageTypeName(std::int32_t messageType)
{
    switch (messageType) {
    case 1:
    case 3:
    case 4:
    case 6:
        return LogMessageTypeName(messageType);
    default:
        return QString();
    }
}

com::Ptr<ILogFile> TLog::GetLogFile()
{
    return FLogFile;
}

std::int32_t TLog::TakeInstanceID()
{
    QMutexLocker lock(&FInstanceLock);
    return FInstanceCounter++;
}

std::vector<com::Ptr<IConnectionPoint>> TLog::EnumConnectionPoints()
{
    return FConnectionPoints.EnumConnectionPoints();
}

HRESULT TLog::FindConnectionPoint(const IID& iid, com::Ptr<IConnectionPoint>& point)
{
    return FConnectionPoints.FindConnectionPoint(iid, point);
}

// --- GlobalLog ---

namespace {

com::Ptr<ILog>& TheGlobalLog()
{
    static com::Ptr<ILog> log(new TLog);
    return log;
}

// The log exists from the program's start, before every service that reports to it.
[[maybe_unused]] const bool g_logStarted = (TheGlobalLog(), true);

} // namespace

ILog* GlobalLogAccess::get() const
{
    return TheGlobalLog().get();
}
