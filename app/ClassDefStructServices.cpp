#include "app/ClassDefStructServices.h"

#include "app/ObjectTypeQuilAOClassNameTable.h"
#include "model/Base.h"
#include "packages/OTPsManager.h"
#include "platform/com/Object.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ClassDefStruct.h"

namespace {

// What the class-definition structures need of the application: the registered object types, and
// temporary objects that the described object makes for each class it can own.
class TClassDefStructServices : public com::Object<IClassDefStructServices> {
public:
    bool FindObjectType(const QString& factoryClassName, std::int32_t& objectType) override
    {
        return ObjectTypeClassNames().FindObjectType(rtl::ToAnsi(factoryClassName), objectType);
    }
    com::Ptr<IUnknown> CreateTemporaryObject(IQuilAOExt* source, std::int32_t objectType) override
    {
        const auto owner = com::Query<IQuilBase>(source);
        return owner ? com::Ptr<IUnknown>(owner->CreateNewObjectInternal(objectType, true, false).get())
                     : nullptr;
    }
    void DisposeTemporaryObject(IUnknown* object) override
    {
        if (const auto temporary = com::Query<IQuilBase>(object)) temporary->ClearTree();
    }
};

com::Ptr<IClassDefStructServices> g_classDefStructServices;

} // namespace

void InstallApplicationClassDefStructs()
{
    g_classDefStructServices = com::Ptr<IClassDefStructServices>(new TClassDefStructServices);
    InstallClassDefStructs(g_classDefStructServices.get());
    InstallObjectTypeSelections();
}

void UninstallApplicationClassDefStructs()
{
    UninstallObjectTypeSelections();
    InstallClassDefStructs(nullptr);
    g_classDefStructServices = nullptr;
}
