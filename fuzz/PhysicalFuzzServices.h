#pragma once
// What the physical targets share: the tests' test platform, a silent UI, and the platform's file
// services and package manager installed around each input (the targets of one process install
// services of their own: each input reads with the test platform's, and the others get theirs back
// afterwards).

#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerIntf.h"
#include "tests/physical/PhysicalFixture.h"

#include <memory>

namespace physicalfuzz {

inline std::unique_ptr<rtl::UiPort>& PreviousUi()
{
    static std::unique_ptr<rtl::UiPort> ui;
    return ui;
}

inline void SetUp()
{
    phystest::Platform();
    PreviousUi() = rtl::SetUiPort(std::make_unique<phystest::SilentUi>());
}

inline void TearDown()
{
    rtl::SetUiPort(std::move(PreviousUi()));
}

class TPlatformServices {
public:
    TPlatformServices() : FServices(ModelFileServices()), FManager(PackageManager)
    {
        phystest::InstallTestPlatformFileServices();
    }
    ~TPlatformServices()
    {
        ModelFileServices() = FServices;
        PackageManager = FManager;
    }
    TPlatformServices(const TPlatformServices&) = delete;
    TPlatformServices& operator=(const TPlatformServices&) = delete;

private:
    TModelFileServices FServices;
    com::Ptr<IPackageManager> FManager;
};

} // namespace physicalfuzz
