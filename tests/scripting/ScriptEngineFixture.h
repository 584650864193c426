#pragma once
// What the tests of the script engines share: the script-engine services made and freed per test,
// a stand-in for the package manager's script lists, and the named items "Log" and "Application"
// as test doubles that record what scripts do with them.

#include "core/QuilLog.h"
#include "platform/com/Object.h"
#include "platform/rtl/UiPort.h"
#include "scripting/QuilAOManager.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace enginetest {

// A package script; its text is read from a file when LoadContents runs, when a file is given.
class TTestScript : public com::Object<IPackageScript> {
public:
    TTestScript(const GUID& id, QString name, QString text, int kind = 0)
        : FId(id), FName(std::move(name)), FText(std::move(text)), FKind(kind)
    {
    }
    GUID GetId() override { return FId; }
    QString GetName() override { return FName; }
    QString GetText() override { return FText; }
    std::int32_t GetKind() override { return FKind; }
    QString GetPackageName() override { return QStringLiteral("Test Package"); }
    void LoadContents() override;

    QString FileName;
    std::atomic<int> Loads{0};

private:
    GUID FId;
    QString FName;
    QString FText;
    int FKind;
};

// The package manager's "ScriptList" as the hooks see it.
class TTestScripts {
public:
    TTestScripts();
    ~TTestScripts();
    com::Ptr<TTestScript> Add(const QString& name, const QString& text, int kind = 0);
    com::Ptr<IPackageScript> FindById(const GUID& id);
    com::Ptr<IPackageScript> FindByName(const QString& name);
    // Every script of the name (letter case ignored), in the order they were added.
    std::vector<com::Ptr<IPackageScript>> FindAllByName(const QString& name);

private:
    QMutex FLock;
    std::vector<com::Ptr<TTestScript>> FScripts;
};

// "Log": Write(text) records the text and the thread it came from.
// "Application": property Name (get/put), Sum(a, b, c, d, e), AskGui() runs a synchronised call on
// the GUI thread and answers "served". Every member is resolved by name at each call; the double
// counts the look-ups.
class TTestItem : public com::Object<IDispatch> {
public:
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    QStringList Written();
    std::atomic<int> Lookups{0};
    std::atomic<bool> WroteOffMainThread{false};
    std::atomic<int> Writes{0};
    QString Name = QStringLiteral("ZMR");

private:
    QMutex FLock;
    QStringList FWritten;
};

// Makes and frees the services, the script list and the UI port of each test.
class ScriptEnginesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The messages the log holds now, short and long text joined.
    QStringList LogTexts();
    // Runs one function of a package script with the named items, as the system's callers do.
    com::Ptr<IScriptExecutor> ScriptExecutor(const com::Ptr<TTestScript>& script, const QString& function);

    std::unique_ptr<TTestScripts> Scripts;
    rtl::ScriptedUiPort* Port = nullptr;
    com::Ptr<TTestItem> Log;
    com::Ptr<TTestItem> Application;
    int LogStart = 0;

private:
    std::unique_ptr<rtl::UiPort> FOldPort;
};

} // namespace enginetest
