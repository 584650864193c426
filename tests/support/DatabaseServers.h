#pragma once
// Real database engines for tests that check generated SQL: a SQLite database file, and a
// PostgreSQL and a MariaDB server that the test starts itself, each with a private data folder and
// its socket in a temporary folder, no network port, and stops again. PostgreSQL refuses to run as
// root, so under root it runs as the unprivileged user "postgres" (through runuser); MariaDB runs
// as root with --user=root. Statements go through each engine's own command-line client.
//
//     testsupport::PostgreSqlServer server;
//     ASSERT_TRUE(server.Start()) << server.Error();
//     const auto result = server.Execute("CREATE TABLE t (a int); SELECT 1;");
//     EXPECT_TRUE(result.Ok) << result.Output;

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

#include <memory>
#include <pwd.h>

namespace testsupport {

struct SqlResult {
    bool Ok = false;
    // Rows of a query, one per line, fields separated by a tab; the error text when not Ok.
    QString Output;
};

class SqlEngine {
public:
    virtual ~SqlEngine() = default;
    // How long one Execute may take; the benchmarks' 2,000-table scripts need more than tests do.
    int TimeoutMs = 120000;
    virtual QString Name() const = 0;
    // Runs the statements (separated by ";"); the output of the last query.
    virtual SqlResult Execute(const QString& sql) = 0;
};

namespace servers {

// Runs a program with arguments; stdin from the text when given.
inline SqlResult Run(const QString& program, const QStringList& arguments, const QString& input = QString(),
                     int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000))
        return {false, program + QStringLiteral(" did not start: ") + process.errorString()};
    if (!input.isNull()) process.write(input.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {false, program + QStringLiteral(" did not finish")};
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return {ok, ok ? out.trimmed() : err + out};
}

// The folder of the installed PostgreSQL programs (the highest version); empty without one.
inline QString PostgreSqlBinFolder()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    for (auto it = versions.crbegin(); it != versions.crend(); ++it)
        if (QFileInfo::exists(root.filePath(*it + QStringLiteral("/bin/initdb"))))
            return root.filePath(*it + QStringLiteral("/bin"));
    return QString();
}

} // namespace servers

// A database file of SQLite, used through the sqlite3 program.
class SqliteDatabase : public SqlEngine {
public:
    explicit SqliteDatabase(QString fileName) : FFileName(std::move(fileName)) {}
    QString Name() const override { return QStringLiteral("SQLite"); }
    SqlResult Execute(const QString& sql) override
    {
        return servers::Run(QStringLiteral("sqlite3"),
                            {QStringLiteral("-batch"), QStringLiteral("-bail"), QStringLiteral("-separator"),
                             QStringLiteral("\t"), FFileName},
                            sql, TimeoutMs);
    }

private:
    QString FFileName;
};

// A PostgreSQL server in a temporary folder, reached through its socket there.
class PostgreSqlServer : public SqlEngine {
public:
    PostgreSqlServer() = default;
    PostgreSqlServer(const PostgreSqlServer&) = delete;
    PostgreSqlServer& operator=(const PostgreSqlServer&) = delete;
    ~PostgreSqlServer() override { Stop(); }

    QString Name() const override { return QStringLiteral("PostgreSQL"); }
    QString Error() const { return FError; }

    bool Start()
    {
        FBin = servers::PostgreSqlBinFolder();
        if (FBin.isEmpty()) return Fail(QStringLiteral("PostgreSQL is not installed (package postgresql)"));
        // The folder must belong to the user the server runs as.
        FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zmr-pg-XXXXXX"));
        if (!FFolder->isValid()) return Fail(QStringLiteral("no temporary folder"));
        FData = FFolder->path() + QStringLiteral("/data");
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("postgres");
            if (!user)
                return Fail(QStringLiteral("PostgreSQL refuses root and there is no user \"postgres\""));
            FRunAs = QStringLiteral("postgres");
            if (::chown(QFile::encodeName(FFolder->path()).constData(), user->pw_uid, user->pw_gid) != 0)
                return Fail(QStringLiteral("cannot hand the folder to the user \"postgres\""));
        }
        auto init =
            AsServerUser(FBin + QStringLiteral("/initdb"),
                         {QStringLiteral("-D"), FData, QStringLiteral("-U"), QStringLiteral("zmr"),
                          QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                          QStringLiteral("UTF8"), QStringLiteral("--no-sync"), QStringLiteral("--locale=C")});
        if (!init.Ok) return Fail(QStringLiteral("initdb failed: ") + init.Output);
        const QString options = QStringLiteral("-k %1 -c listen_addresses='' -F").arg(FFolder->path());
        auto start = AsServerUser(FBin + QStringLiteral("/pg_ctl"),
                                  {QStringLiteral("-D"), FData, QStringLiteral("-o"), options,
                                   QStringLiteral("-l"), FFolder->path() + QStringLiteral("/server.log"),
                                   QStringLiteral("-w"), QStringLiteral("start")});
        if (!start.Ok) return Fail(QStringLiteral("pg_ctl start failed: ") + start.Output);
        FRunning = true;
        return true;
    }

    void Stop()
    {
        if (!FRunning) return;
        FRunning = false;
        AsServerUser(FBin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), FData, QStringLiteral("-m"), QStringLiteral("immediate"),
                      QStringLiteral("-w"), QStringLiteral("stop")});
    }

    SqlResult Execute(const QString& sql) override
    {
        return servers::Run(FBin + QStringLiteral("/psql"),
                            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                             QStringLiteral("-t"), QStringLiteral("-F"), QStringLiteral("\t"),
                             QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                             FFolder->path(), QStringLiteral("-U"), QStringLiteral("zmr"),
                             QStringLiteral("-d"), QStringLiteral("postgres")},
                            sql, TimeoutMs);
    }

private:
    bool Fail(const QString& error)
    {
        FError = error;
        return false;
    }
    SqlResult AsServerUser(const QString& program, QStringList arguments)
    {
        if (FRunAs.isEmpty()) return servers::Run(program, arguments);
        arguments.prepend(program);
        arguments.prepend(QStringLiteral("--"));
        arguments.prepend(FRunAs);
        arguments.prepend(QStringLiteral("-u"));
        return servers::Run(QStringLiteral("/usr/sbin/runuser"), arguments);
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    QString FBin;
    QString FData;
    QString FRunAs;
    QString FError;
    bool FRunning = false;
};

// A MariaDB server in a temporary folder, reached through its socket there.
class MariaDbServer : public SqlEngine {
public:
    MariaDbServer() = default;
    MariaDbServer(const MariaDbServer&) = delete;
    MariaDbServer& operator=(const MariaDbServer&) = delete;
    ~MariaDbServer() override { Stop(); }

    QString Name() const override { return QStringLiteral("MariaDB"); }
    QString Error() const { return FError; }
    // Set before Start: the data folder gets the system tables and the server checks grants.
    bool SystemTables = false;

    bool Start()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/mariadbd")))
            return Fail(QStringLiteral("MariaDB is not installed (package mariadb-server)"));
        FFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zmr-maria-XXXXXX"));
        if (!FFolder->isValid()) return Fail(QStringLiteral("no temporary folder"));
        const QString data = FFolder->path() + QStringLiteral("/data");
        FSocket = FFolder->path() + QStringLiteral("/mysqld.sock");
        // Without grant tables the server needs none of the system tables: an empty data folder
        // serves. Stored routines, users and grants need them.
        if (!QDir().mkpath(data)) return Fail(QStringLiteral("no data folder"));
        if (SystemTables) {
            const auto installed = servers::Run(
                QStringLiteral("mariadb-install-db"),
                {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"), QStringLiteral("--datadir=") + data,
                 QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db")});
            if (!installed.Ok) return Fail(QStringLiteral("mariadb-install-db failed: ") + installed.Output);
        }
        QStringList arguments = {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
                                 QStringLiteral("--datadir=") + data, QStringLiteral("--socket=") + FSocket,
                                 QStringLiteral("--skip-networking"),
                                 QStringLiteral("--pid-file=") + FFolder->path() + QStringLiteral("/mysqld.pid"),
                                 QStringLiteral("--innodb-flush-log-at-trx-commit=0")};
        if (!SystemTables) arguments << QStringLiteral("--skip-grant-tables");
        FServer = std::make_unique<QProcess>();
        FServer->setProcessChannelMode(QProcess::MergedChannels);
        FServer->start(QStringLiteral("/usr/sbin/mariadbd"), arguments);
        if (!FServer->waitForStarted(30000)) return Fail(QStringLiteral("mariadbd did not start"));
        // The server says when it takes connections.
        QByteArray log;
        while (!log.contains("ready for connections")) {
            if (FServer->state() != QProcess::Running || !FServer->waitForReadyRead(120000)) {
                log += FServer->readAll();
                FServer.reset();
                return Fail(QStringLiteral("MariaDB did not get ready: ") + QString::fromUtf8(log));
            }
            log += FServer->readAll();
        }
        return true;
    }

    void Stop()
    {
        if (!FServer) return;
        servers::Run(QStringLiteral("mariadb-admin"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + FSocket,
                      QStringLiteral("--user=root"), QStringLiteral("shutdown")});
        if (!FServer->waitForFinished(60000)) {
            FServer->kill();
            FServer->waitForFinished();
        }
        FServer.reset();
    }

    SqlResult Execute(const QString& sql) override
    {
        // What the server said meanwhile leaves the pipe, so the server never waits on it.
        while (FServer && FServer->waitForReadyRead(0))
            FServer->readAll();
        return servers::Run(QStringLiteral("mariadb"),
                            {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + FSocket,
                             QStringLiteral("--user=root"), QStringLiteral("--batch"),
                             QStringLiteral("--skip-column-names"), QStringLiteral("--raw")},
                            sql, TimeoutMs);
    }

private:
    bool Fail(const QString& error)
    {
        FError = error;
        return false;
    }

    std::unique_ptr<QTemporaryDir> FFolder;
    std::unique_ptr<QProcess> FServer;
    QString FSocket;
    QString FError;
};

} // namespace testsupport
