#pragma once
// Validation of a working copy before it is committed: a result of errors and warnings, the base of
// validity tests and the duplicate-name test. An error stops the commit of a single edit object
// (EEditObjectInvalid); a warning is only shown.

#include "core/QuilException.h"
#include "core/QuilInterfacedObject.h"

#include <QString>

#include <cstdint>
#include <vector>

struct IModelDef;
struct IQuilBase;
struct IQuilList;

struct TEditObjectValidExceptionDataItem {
    QString Text;
    // The object the entry is about; the null GUID when it is about none.
    GUID ObjectId;
    // The form maps the key to the control (the field) that shows the entry; 0 when not given.
    std::int32_t Key = 0;
};

struct IEditObjectValidExceptionData : virtual IUnknown {
    ZMR_INTERFACE("{CAAF7B13-6211-437B-857E-CEBF6955613E}")
    virtual bool IsEmpty() = 0;
    virtual bool HasErrors() = 0;
    virtual std::int32_t ErrorCount() = 0;
    virtual std::int32_t WarningCount() = 0;
    // Raise "List index out of bounds (%d)" outside the list.
    virtual TEditObjectValidExceptionDataItem GetError(std::int32_t index) = 0;
    virtual TEditObjectValidExceptionDataItem GetWarning(std::int32_t index) = 0;
    virtual void AddError(const QString& text, const GUID& objectId = GUID(), std::int32_t key = 0) = 0;
    virtual void AddWarning(const QString& text, const GUID& objectId = GUID(), std::int32_t key = 0) = 0;
};

class TEditObjectValidExceptionData : public TQuilInterfacedObject, public IEditObjectValidExceptionData {
public:
    bool IsEmpty() override { return FErrors.empty() && FWarnings.empty(); }
    bool HasErrors() override { return !FErrors.empty(); }
    std::int32_t ErrorCount() override { return static_cast<std::int32_t>(FErrors.size()); }
    std::int32_t WarningCount() override { return static_cast<std::int32_t>(FWarnings.size()); }
    TEditObjectValidExceptionDataItem GetError(std::int32_t index) override;
    TEditObjectValidExceptionDataItem GetWarning(std::int32_t index) override;
    void AddError(const QString& text, const GUID& objectId, std::int32_t key) override;
    void AddWarning(const QString& text, const GUID& objectId, std::int32_t key) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::vector<TEditObjectValidExceptionDataItem> FErrors;
    std::vector<TEditObjectValidExceptionDataItem> FWarnings;
};

// Raised by a commit whose validation found errors; nothing was written. The text lists the
// errors, one a line; Result holds them with the keys of their fields.
class EEditObjectInvalid : public EQuilException {
public:
    explicit EEditObjectInvalid(const com::Ptr<IEditObjectValidExceptionData>& result);
    const char* ClassName() const override { return "EEditObjectInvalid"; }
    com::Ptr<IEditObjectValidExceptionData> Result;
};

// One validity test of an object.
class TValidTest {
public:
    explicit TValidTest(IQuilBase* object);
    virtual ~TValidTest();
    TValidTest(const TValidTest&) = delete;
    TValidTest& operator=(const TValidTest&) = delete;

    // For objects of a physical model (object type 2001) the test's IsApplicable decides with the
    // model's definition; for other models every test applies.
    bool Applies();
    virtual bool IsApplicable(IModelDef* modelDefinition) { return true; }
    virtual void Execute(IEditObjectValidExceptionData* result) = 0;

protected:
    com::Ptr<IQuilBase> FObject;
};

// Warns "Object %s already exists." for the first other object of the list with the same display
// name (trimmed, case-sensitive).
class TValidTestDuplicityName : public TValidTest {
public:
    TValidTestDuplicityName(IQuilBase* object, IQuilList* list);
    void Execute(IEditObjectValidExceptionData* result) override;
    virtual bool SameName(IQuilBase* a, IQuilBase* b);

private:
    com::Ptr<IQuilList> FList;
};

constexpr std::int32_t kPhysicalModelObjectType = 2001;
