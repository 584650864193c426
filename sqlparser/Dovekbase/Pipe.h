#pragma once
// Named pipes that carry one text message and one text reply per connection. A pipe named "\\.\pipe\X"
// is a local SOCK_SEQPACKET socket X in a private folder of the user (mode 0700); both ends check that
// the peer runs under the same user. Every step is logged on the standard error stream with the sizes
// of what went across, never its content.

#include "sqlparser/Dovekbase/String.h"

namespace dovek5 {

// "hh:mm:ss: <text>" on the standard error stream.
void PipeLog(const String& text);
// The folder that holds the pipes of this user, created when missing; empty when it cannot be had.
String PipeFolder();

class ServerPipe {
public:
    explicit ServerPipe(const String& name);
    ~ServerPipe();
    ServerPipe(const ServerPipe&) = delete;
    ServerPipe& operator=(const ServerPipe&) = delete;

    void create_pipe();
    bool IsOpen() const { return FListener >= 0; }
    // Waits for a client of the same user and reads one "sender|request" message.
    bool GetRequest(String& request);
    // Writes the reply (nothing for an empty one) and ends the connection.
    bool Answer(const String& reply);
    const String& Sender() const { return FSender; }
    const String& Path() const { return FPath; }
    // The error code of the last failure, in the numbering the log lines use.
    unsigned LastError() const { return FLastError; }

private:
    void Disconnect();
    int FListener = -1;
    int FClient = -1;
    String FName;
    String FPath;
    String FSender;
    unsigned FLastError = 0;
};

class ClientPipe {
public:
    ClientPipe(const String& serverName, const String& ownName);
    ~ClientPipe();
    ClientPipe(const ClientPipe&) = delete;
    ClientPipe& operator=(const ClientPipe&) = delete;

    // Connects and sends "own path|message". waitMs bounds the wait for a server that is not there yet
    // (a negative budget waits at most MaxWaitMs); a busy server is tried a bounded number of times.
    bool write(const String& message, bool keepOpen, int waitMs);
    bool write(const String& message, int waitMs) { return write(message, false, waitMs); }
    bool Request(const String& message, String& reply, int waitMs);

    static constexpr int MaxWaitMs = 30000;

private:
    void Close();
    int FSocket = -1;
    String FServerName;
    String FServerPath;
    String FOwnPath;
};

} // namespace dovek5
