#pragma once
// Scripting classes for the tests of the object model: a three-level factory hierarchy, objects of
// each level, and doubles for the parts built on top of the model (wrappers, external sources).

#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOWrapper.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace quilaotest {

// --- a QuilAO manager of the test's own ---

// Makes a new QuilAO manager the global one (so its package manager is the test's) and, when it
// goes, frees it and puts the one before back.
class TOwnQuilAOManager {
public:
    TOwnQuilAOManager() : FOuter(GlobalQuilAOManager), FManager(std::make_unique<TQuilAOManager>())
    {
        GlobalQuilAOManager = FManager.get();
    }
    ~TOwnQuilAOManager()
    {
        FManager.reset();
        GlobalQuilAOManager = FOuter;
    }
    TOwnQuilAOManager(const TOwnQuilAOManager&) = delete;
    TOwnQuilAOManager& operator=(const TOwnQuilAOManager&) = delete;

private:
    TQuilAOManager* FOuter;
    std::unique_ptr<TQuilAOManager> FManager;
};

// --- values and argument blocks ---

inline QuilAOVariant Int(int value)
{
    return QuilAOIntegerValue(value);
}
inline QuilAOVariant Str(const QString& text)
{
    return QuilAOStringValue(text);
}
inline QuilAOVariant Wide(const QString& text)
{
    return QuilAOWideStringValue(text);
}

// An argument block of the given VT types, last argument first as a dispatch call passes them.
class Args {
public:
    explicit Args(std::vector<VARTYPE> typesInSourceOrder) : FArgs(typesInSourceOrder.size())
    {
        const std::size_t n = typesInSourceOrder.size();
        for (std::size_t i = 0; i < n; ++i)
            FArgs[n - 1 - i].vt = typesInSourceOrder[i];
        FBlock.rgvarg = FArgs.data();
        FBlock.cArgs = static_cast<std::uint32_t>(n);
    }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    const DISPPARAMS* get() const { return &FBlock; }

private:
    std::vector<VARIANT> FArgs;
    DISPPARAMS FBlock;
};

// --- the test classes ---

// The object of all test classes: a name and a counter that handlers read and write.
class TTestObject : public TQuilAO {
public:
    explicit TTestObject(const QString& key = QString()) : TQuilAO(key) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    QString Name = QStringLiteral("first");
    int Counter = 0;
    QString LastCall;
    TQuilAOVariantList LastParams;
};

// Level 1: key "TestBase". "Name" (String, stored), "Counter" (Integer, read-only), "Find" twice:
// Find(AName: String) and Find(AIndex: Integer), "Touch" (procedure, no parameters), "Broken"
// (Integer with a getter and a setter that both raise), "Fixed" (String, no handlers, read-only),
// "Plain" (String, no handlers), "Memo" (String, dynamic), "Flag" (Boolean, dynamic).
class TTestBaseFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TTestBaseFactory, TQuilAOFactory, "TestBase")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Level 2, key from the class name: "TestMiddle". Overrides "Name" (the getter answers the name in
// upper case) and adds "Describe" (function, Dispatch parameter).
class TTestMiddleFactory : public TTestBaseFactory {
    ZMR_QUILAO_FACTORY(TTestMiddleFactory, TTestBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Level 3, key "TestLeaf": registers "Name" once more (a new member of the same name, not an
// override) and "Sum" (function of two Integers).
class TTestLeafFactory : public TTestMiddleFactory {
    ZMR_QUILAO_FACTORY(TTestLeafFactory, TTestMiddleFactory, "TestLeaf")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestMiddle : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestMiddleFactory::StaticClass();
    }
};

class TTestLeaf : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestLeafFactory::StaticClass();
    }
};

// A class of `count` extra properties "P0".."Pn" (Integer, dynamic) after the base members; the
// count is read when the class definition is made.
class TTestWideFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TTestWideFactory, TQuilAOFactory, "TestWide")
public:
    static inline int Count = 0;
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestWide : public TQuilAO {
public:
    using TQuilAO::TQuilAO;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestWideFactory::StaticClass();
    }
};

// --- doubles ---

// A script source that records its calls and answers a fixed result.
class TTestSource : public TQuilAOSerializableWrappableObject, public IQuilAOExternalSource {
public:
    explicit TTestSource(std::int32_t kind = 405, QByteArray function = "Run")
        : FKind(kind), FFunction(std::move(function))
    {
    }

    void AssignTo(IExternalSource* dest) override;
    void Prepare() override {}
    QStringList& GetInterfaceNames() override { return FInterfaceNames; }
    void Execute(IDispatch* object, std::int32_t level, VARIANT& result, DISPPARAMS& arguments) override;
    void SetLanguage(const QByteArray& language) override { FLanguage = language; }
    QByteArray GetLanguage() override { return FLanguage; }
    void SetSource(const QByteArray& text) override { FFunction = text; }
    QByteArray GetFunctionName() override { return FFunction; }
    void SetScriptName(const QByteArray& name) override { FScript = name; }
    QByteArray GetScriptName() override { return FScript; }
    std::int32_t GetSerializationKind() override { return FKind; }

    VARIANT Answer;
    int Calls = 0;
    IDispatch* LastObject = nullptr;
    std::vector<VARTYPE> LastArgumentTypes;
    QuilAOVariant LastFirstArgument;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FKind;
    QByteArray FFunction;
    QByteArray FScript = "Script";
    QByteArray FLanguage = "JScript";
    QStringList FInterfaceNames;
};

// A stand-in for the wrapper classes: remembers what it wraps and for which object.
class TTestWrapper : public TQuilAOWrapper {
public:
    TTestWrapper(IUnknown* wrapped, TQuilAO* instance) : TQuilAOWrapper(wrapped), Instance(instance) {}
    TQuilAO* Instance;
};

// Registers TTestWrapper for every wrapper class name the model names, and forgets it again.
class TestWrappers {
public:
    TestWrappers();
    ~TestWrappers();
};

// Every test of the object model runs with the QuilAO manager in place.
class QuilAOTest : public ::testing::Test {
protected:
    void SetUp() override { CreateGlobalQuilAOManager(); }
};

} // namespace quilaotest
