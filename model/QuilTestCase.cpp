#include "model/QuilTestCase.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

#include <algorithm>

namespace {

constexpr std::int32_t kTestLogCategory = 0;

bool IsOwnedObjectProperty(IQuilAOProperty* property)
{
    return property && (property->GetDataType() & 0x7F) == QuilAOType::Dispatch &&
           property->HasAttribute(cp_store) && !property->HasAttribute(cp_LinkOnly);
}

bool IsDeleting(IQuilBase* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal && internal->GetDeleteState() != 0;
}

// The walk of CollectOwnedObjects; path holds the objects being walked, so a cycle ends.
template <class Visit> void WalkOwned(IQuilBase* object, std::vector<IUnknown*>& path, Visit& visit)
{
    const auto scripting = com::Query<IQuilAO>(object);
    const auto properties = com::Query<IPropertyList>(object);
    if (!scripting || !properties) return;
    path.push_back(com::Identity(object));
    for (int i = 0; i < properties->GetPropertyCount(); ++i) {
        const auto property = properties->GetPropertyDef(i);
        if (!IsOwnedObjectProperty(property.get())) continue;
        QuilAOVariant value;
        scripting->GetPropertyValueByIndex(i, value);
        std::vector<com::Ptr<IQuilBase>> items;
        if (property->HasAttribute(cp_list)) {
            const auto list = TestListOfValue(value);
            for (int k = 0; list && k < list->GetCount(); ++k)
                if (auto item = com::Query<IQuilBase>(list->Get(k))) items.push_back(std::move(item));
        } else if (auto item = com::Query<IQuilBase>(value.DispatchValue)) {
            items.push_back(std::move(item));
        }
        for (const auto& item : items) {
            if (std::find(path.begin(), path.end(), com::Identity(item.get())) != path.end()) continue;
            if (visit(item.get(), property.get(), object)) WalkOwned(item.get(), path, visit);
        }
    }
    path.pop_back();
}

QString TestExceptionMessage(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const rtl::Exception*>(&error)) return own->Message();
    return QString::fromLocal8Bit(error.what());
}

void LogTestMessage(const QString& shortText, const QString& longText, std::int32_t type)
{
    GlobalLog->AddMessage(shortText, longText, kTestLogCategory, type, 0, false);
}

} // namespace

com::Ptr<IQuilList> TestListOfValue(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
        return com::Query<IQuilList>(value.DispatchValue);
    }
    if (value.Type == QuilAOType::List && value.ListValue) return com::Query<IQuilList>(value.ListValue);
    return nullptr;
}

QString TestClassNameOf(IUnknown* object)
{
    const auto scripting = com::Query<IQuilAO>(object);
    return scripting ? scripting->GetScriptClassName() : QString();
}

QString TestObjectNameOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetName() : QString();
}

bool IsSameTestObject(IUnknown* a, IUnknown* b)
{
    return a && b && com::Identity(a) == com::Identity(b);
}

TQuilTestHooks& QuilTestHooks()
{
    static TQuilTestHooks hooks;
    return hooks;
}

void CollectOwnedObjects(IQuilBase* object, TQuilObjects& objects)
{
    if (!object) return;
    objects.emplace_back(object);
    std::vector<IUnknown*> path;
    auto visit = [&objects](IQuilBase* item, IQuilAOProperty*, IQuilBase*) {
        objects.emplace_back(item);
        return true;
    };
    WalkOwned(object, path, visit);
}

std::vector<TObjectBeingDeleted> CollectObjectsBeingDeleted(IQuilBase* root)
{
    std::vector<TObjectBeingDeleted> found;
    if (!root) return found;
    if (IsDeleting(root)) {
        found.push_back({com::Ptr<IQuilBase>(root), nullptr, nullptr});
        return found;
    }
    std::vector<IUnknown*> path;
    auto visit = [&found](IQuilBase* item, IQuilAOProperty* property, IQuilBase* owner) {
        if (!IsDeleting(item)) return true;
        found.push_back(
            {com::Ptr<IQuilBase>(item), com::Ptr<IQuilAOProperty>(property), com::Ptr<IQuilBase>(owner)});
        return false;
    };
    WalkOwned(root, path, visit);
    return found;
}

// ---- TQuilTestCase ----------------------------------------------------------------------------------

TQuilTestCase::TQuilTestCase(IQuilBase* root) : FRoot(root) {}

void* TQuilTestCase::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilTestCase>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

QuilTest* TQuilTestCase::GetTestRecord(int index)
{
    return index >= 0 && index < GetTestCount() ? FTests[index].get() : nullptr;
}

void TQuilTestCase::EnumerateTests()
{
    FTests.clear();
    FCurrentTest = nullptr;
    FEntries.clear();
    AppendTests(FEntries);
    for (const auto& entry : FEntries) {
        auto record = std::make_unique<QuilTest>();
        record->Id = com::CreateGuid();
        record->Name = entry.Name;
        FTests.push_back(std::move(record));
    }
}

void TQuilTestCase::RunTest(QuilTest& record)
{
    const auto entry = std::find_if(FEntries.begin(), FEntries.end(),
                                    [&record](const TTestEntry& e) { return e.Name == record.Name; });
    try {
        if (entry == FEntries.end())
            throw EQuilInternalException(
                QStringLiteral("The test \"%1\" does not exist.").arg(QString::fromLatin1(record.Name)));
        entry->Run(*this);
        record.Status = 1;
        record.Message = QStringLiteral("Ok");
    } catch (const QuilDunitException& e) {
        record.Status = 2;
        record.Message = e.Message();
    } catch (const std::exception& e) {
        record.Status = 3;
        record.Message = TestExceptionMessage(e);
    }
}

void TQuilTestCase::RunAll()
{
    for (const auto& record : FTests) {
        FCurrentTest = record.get();
        RunTest(*record);
    }
    FCurrentTest = nullptr;
}

void TQuilTestCase::Check(bool condition, const QString& message)
{
    if (condition) return;
    const QString test = FCurrentTest ? QString::fromLatin1(FCurrentTest->Name) : QString();
    LogTestMessage(QStringLiteral("Failed test %1.%2").arg(GetTestClassName(), test), message, kLogError);
}

TQuilObjects TQuilTestCase::GetAllObjects()
{
    if (FSharedObjects) return *FSharedObjects;
    TQuilObjects objects;
    CollectOwnedObjects(FRoot.get(), objects);
    return objects;
}

TQuilObjects TQuilTestCase::GetObjectsOfType(std::int32_t objectType)
{
    TQuilObjects objects = GetAllObjects();
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [objectType](const auto& object) { return object->GetObjectType() != objectType; }),
        objects.end());
    return objects;
}

com::Ptr<IQuilBase> TQuilTestCase::GetActiveModel()
{
    const auto& active = QuilTestHooks().ActiveModel;
    return active ? active() : nullptr;
}

// ---- TQuilTestSuite ---------------------------------------------------------------------------------

void* TQuilTestSuite::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilTestSuite, IQuilTestRunner>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TQuilTestSuite::AddTest(IQuilTestCase* testCase)
{
    if (testCase) FTestCases.emplace_back(testCase);
}

com::Ptr<IQuilTestCase> TQuilTestSuite::GetTestCase(int index)
{
    return index >= 0 && index < GetTestCaseCount() ? FTestCases[index] : nullptr;
}

void TQuilTestSuite::PrepareTests()
{
    for (const auto& testCase : FTestCases)
        testCase->EnumerateTests();
}

void TQuilTestSuite::SetRoot(IQuilBase* root)
{
    FRoot = root;
    for (const auto& testCase : FTestCases)
        testCase->SetRoot(root);
}

void TQuilTestSuite::Run()
{
    LogTestMessage(QStringLiteral("Test Start"), QStringLiteral("Test Start"), kLogInformation);
    auto objects = std::make_shared<TQuilObjects>();
    CollectOwnedObjects(FRoot.get(), *objects);
    const auto share = [](IQuilTestCase* testCase, std::shared_ptr<const TQuilObjects> shared) {
        if (auto* own = dynamic_cast<TQuilTestCase*>(testCase)) own->ShareAllObjects(std::move(shared));
    };
    for (const auto& testCase : FTestCases) {
        share(testCase.get(), objects);
        try {
            testCase->RunAll();
        } catch (...) {
            share(testCase.get(), nullptr);
            throw;
        }
        share(testCase.get(), nullptr);
    }
    for (const auto& testCase : FTestCases)
        for (int i = 0; i < testCase->GetTestCount(); ++i) {
            const QuilTest* record = testCase->GetTestRecord(i);
            if (record->Status != 2 && record->Status != 3) continue;
            const QString pattern = record->Status == 2 ? QStringLiteral("Failed test  %1.%2")
                                                        : QStringLiteral("Failed test %1.%2");
            LogTestMessage(pattern.arg(testCase->GetTestClassName(), QString::fromLatin1(record->Name)),
                           record->Message, kLogError);
        }
    LogTestMessage(QStringLiteral("Test End"), QStringLiteral("Test End"), kLogInformation);
}
