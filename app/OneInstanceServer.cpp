#include "app/OneInstanceServer.h"

#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kHeaderSize = 8;
constexpr int kMessageSize = kHeaderSize + HandOverBlockSize;
constexpr char kHandled = '\x06';

std::function<void(const QString&)>& Processor()
{
    static std::function<void(const QString&)> processor;
    return processor;
}

bool OwnPrivateFolder(const QString& folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

QString OneInstanceSocketPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !OwnPrivateFolder(folder)) return QString();
    return folder + QStringLiteral("/zmr-instance");
}

QByteArray EncodeHandOver(const QString& tail)
{
    QByteArray message(kMessageSize, '\0');
    qToLittleEndian<qint32>(HandOverMarker, message.data());
    qToLittleEndian<qint32>(HandOverBlockSize, message.data() + 4);
    const QByteArray text = rtl::ToAnsi(tail.left(HandOverBlockSize - 1));
    std::copy(text.begin(), text.end(), message.begin() + kHeaderSize);
    return message;
}

bool DecodeHandOver(const QByteArray& message, QString& tail)
{
    if (message.size() != kMessageSize) return false;
    if (qFromLittleEndian<qint32>(message.constData()) != HandOverMarker) return false;
    if (qFromLittleEndian<qint32>(message.constData() + 4) != HandOverBlockSize) return false;
    const QByteArray block = message.mid(kHeaderSize);
    const qsizetype end = block.indexOf('\0');
    // The terminating zero always fits; a block without it is not ours.
    if (end < 0) return false;
    tail = rtl::FromAnsi(block.left(end));
    return true;
}

bool PeerIsSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return size == sizeof credentials && credentials.uid == ::getuid();
}

void SetCommandLineProcessor(std::function<void(const QString&)> processor)
{
    Processor() = std::move(processor);
}

void ProcessCommandLine(const QString& commandLine)
{
    if (const auto& processor = Processor()) return processor(commandLine);
    GlobalLog->AddMessage(QStringLiteral("Command line not run: no command processor is installed."),
                          commandLine, 1006, 3, 0, false);
}

THandOverResult HandOverToRunningInstance(const QString& socketPath, const QString& tail, int timeoutMs)
{
    if (socketPath.isEmpty()) return THandOverResult::NoInstance;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) return THandOverResult::NoInstance;
    // A socket of another user in our folder is not an instance of ours: talk to it no further.
    if (!PeerIsSameUser(socket.socketDescriptor())) return THandOverResult::NoInstance;
    if (tail.trimmed().isEmpty()) return THandOverResult::NothingToSend;
    socket.write(EncodeHandOver(tail));
    socket.waitForBytesWritten(timeoutMs);
    // Wait until the running instance has handled the command line (or has gone).
    while (socket.bytesAvailable() == 0 && socket.state() == QLocalSocket::ConnectedState)
        if (!socket.waitForReadyRead(timeoutMs)) break;
    return THandOverResult::Sent;
}

TOneInstanceServer::TOneInstanceServer(QObject* parent) : QObject(parent) {}

TOneInstanceServer::~TOneInstanceServer() = default;

bool TOneInstanceServer::Listen(const QString& socketPath)
{
    if (socketPath.isEmpty()) return false;
    // An instance that answers keeps its socket. One that does not answer ended without closing
    // it; its socket file is taken over.
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(1000)) return false;
    if (QFileInfo::exists(socketPath)) QLocalServer::removeServer(socketPath);
    // Bound in place (no socket options, which would bind elsewhere and rename over the path): a
    // second instance binding at the same moment then fails instead of taking the path over. The
    // folder is the user's own; peers are checked on every connection.
    FServer = std::make_unique<QLocalServer>();
    connect(FServer.get(), &QLocalServer::newConnection, this, &TOneInstanceServer::Accept);
    if (FServer->listen(socketPath)) return true;
    FServer.reset();
    return false;
}

QString TOneInstanceServer::SocketPath() const
{
    return FServer ? FServer->fullServerName() : QString();
}

void TOneInstanceServer::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Receive(socket); });
        if (socket->bytesAvailable() > 0) Receive(socket);
    }
}

void TOneInstanceServer::Receive(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < kMessageSize) return;
    const QByteArray message = socket->read(kMessageSize);
    QString tail;
    // One message per connection; whatever else arrives is not read.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    if (DecodeHandOver(message, tail)) {
        try {
            ProcessCommandLine(tail);
        } catch (const rtl::Exception& e) {
            GlobalLog->AddMessage(QStringLiteral("Command line of another start failed."), e.Message(), 1006,
                                  4, 0, false);
        }
    }
    socket->write(QByteArray(1, kHandled));
    socket->flush();
    socket->disconnectFromServer();
}
