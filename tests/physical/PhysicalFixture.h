#pragma once
// What the physical-model tests share: the program's services as start-up makes them, the test
// platform package (tests/fixtures/physical/TestPlatform.zxg) loaded once for the whole run as the
// program loads its packages before any model class is used, and models on its definition.

#include "physical/PERBase.h"
#include "physical/PERDatabaseDef.h"
#include "physical/PERModel.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"
#include "tests/support/FolderPackageManager.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace phystest {

inline const GUID kTestPlatformId = com::Guid("{7E570000-0000-4000-8000-000000000022}");

struct TestPlatform {
    testsupport::TFolderPackageManager* Manager = nullptr;
    TPERDatabaseDef* Definition = nullptr;
};

// Loads the test platform once per process; later calls answer the same.
TestPlatform& Platform();
// Makes the loaded test platform the package manager and the model-file services again (after
// something else in the process installed its own).
void InstallTestPlatformFileServices();

// Answers every question with its default button.
class SilentUi : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        return rtl::DefaultAnswer(request.buttons);
    }
};

class PhysicalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new, initialised physical model on the test platform (or on no definition).
    com::Ptr<TPERModel> NewModel(bool onDefinition = true);
    // Keeps a model made otherwise (by loading) for release after the test.
    void Keep(IQuilBase* model);

    TPERDatabaseDef* Definition() { return Platform().Definition; }

    std::vector<com::Ptr<IQuilBase>> Models;
    std::unique_ptr<rtl::UiPort> OldUi;
};

// A column as the table classes will carry one: a data type and the two parameter values.
class TTestColumn : public TPERBase, public virtual IPERDataTypeProvider {
public:
    using TPERBase::TPERBase;

    QString GetObjectTypeName() override { return QStringLiteral("Test Column"); }
    std::int32_t GetReserved() override { return 0; }
    QString GetDataTypeParamByIndex(std::int32_t index) override
    {
        if (index == 0) return Param1;
        if (index == 1) return Param2;
        throw rtl::EListError::IndexOutOfBounds(index);
    }
    QString GetReservedParamText(std::int32_t) override { return QString(); }
    QString GetDataTypeParam1() override { return Param1; }
    void SetDataTypeParam1(const QString& text) override { Param1 = text; }
    QString GetDataTypeParam2() override { return Param2; }
    void SetDataTypeParam2(const QString& text) override { Param2 = text; }
    void ApplyDefaultDataTypeParams() override {}
    void ClearUnusedDataTypeParams() override {}

    QString Param1;
    QString Param2;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IPERDataTypeProvider>(this, iid)) return p;
        return TPERBase::GetInterface(iid);
    }
};

// The model as the IQuilBase it is to its children.
inline IQuilBase* AsBase(TPERModel* model)
{
    return static_cast<IQuilBase*>(static_cast<TModel*>(model));
}

// The names of a list's objects, in order.
inline QStringList NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

// The model of a loaded file, kept by the test.
com::Ptr<TPERModel> AsPERModel(IQuilBase* model);

} // namespace phystest
