#pragma once
// What the physical-model tests share: the program's services as start-up makes them, the test
// platform package (tests/fixtures/physical/TestPlatform.zxg) loaded once for the whole run as the
// program loads its packages before any model class is used, and models on its definition.

#include "packages/PackageManagerXML.h"
#include "physical/PERDatabaseDef.h"
#include "physical/PERModel.h"

#include "platform/rtl/UiPort.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace phystest {

inline const GUID kTestPlatformId = com::Guid("{7E570000-0000-4000-8000-000000000022}");

// A package manager over folders of its own.
class TFolderPackageManager : public TPackageManagerXML {
public:
    using TPackageManagerXML::TPackageManagerXML;
    QString GetSystemPackageFolder() override { return SystemFolder; }
    QString GetUserPackageFolder() override { return UserFolder; }
    QString SystemFolder;
    QString UserFolder;
};

struct TestPlatform {
    TFolderPackageManager* Manager = nullptr;
    TPERDatabaseDef* Definition = nullptr;
};

// Loads the test platform once per process; later calls answer the same.
TestPlatform& Platform();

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

// The model of a loaded file, kept by the test.
com::Ptr<TPERModel> AsPERModel(IQuilBase* model);

} // namespace phystest
