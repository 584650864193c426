#pragma once
// The one-instance rule. The running instance listens on a local socket in the user's runtime
// folder; a second start that finds it hands its command line over and ends. Only processes of the
// same user may talk to the socket: the folder is the user's own (mode 0700) and each side checks
// the other's user id.
//
// The hand-over block: the marker 666 and the block size 1001 (each 32-bit, little-endian), then
// 1001 bytes holding the command-line tail as 8-bit text ended by a zero byte (the tail is cut to
// 1000 characters). The receiver answers one byte once the command line has been handled.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

inline constexpr int HandOverMarker = 666;
inline constexpr int HandOverBlockSize = 1001;

// "zmr-instance" in the user's runtime folder; empty when that folder is missing or not the user's
// own with mode 0700, and the rule is then not enforced.
QString OneInstanceSocketPath();

QByteArray EncodeHandOver(const QString& tail);
// False for anything that is not one whole hand-over message.
bool DecodeHandOver(const QByteArray& message, QString& tail);

// True when the process at the other end of the connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

// Runs a command line, whether it came with this process or from a second start. The main window
// sets it; while it is empty a command line is written to the application log and not run.
void SetCommandLineProcessor(std::function<void(const QString& commandLine)> processor);
void ProcessCommandLine(const QString& commandLine);

enum class THandOverResult { NoInstance, Sent, NothingToSend };
// Looks for a running instance at the socket; when one answers and the tail is not blank, sends it
// and waits until the instance has handled it.
THandOverResult HandOverToRunningInstance(const QString& socketPath, const QString& tail,
                                          int timeoutMs = 10000);

// Listens for hand-overs while it lives; each received command line goes to ProcessCommandLine.
class TOneInstanceServer : public QObject {
    Q_OBJECT
public:
    explicit TOneInstanceServer(QObject* parent = nullptr);
    ~TOneInstanceServer() override;

    // False when the socket cannot be set up (another instance took it, or no runtime folder).
    bool Listen(const QString& socketPath);
    QString SocketPath() const;

private:
    void Accept();
    void Receive(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> FServer;
};
