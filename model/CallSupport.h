#pragma once
// Call support: how a model object offers its verification and its code generation to package
// scripts. A verificator's script object has one script function per kind of object ("VerifyEntity"
// ...), a code generator's one per kind ("CodeEntity" ...); the owner names its kind's function and
// the support objects call it by name. The owner's own entry points ("VerifyInternal",
// "CodeFunctionCall") are called by name too, so a script class may define or override them.
//
//     FVerification = Create<TVerificationCallSupport>(Self());   // the owner keeps it for life
//     FVerification->VerifyWithDefault();                         // "VerifyInternal" of the owner

#include "core/QuilInterfacedObject.h"
#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBase;

// What the verification support asks of a first-generation verificator of the verification engine.
struct IVerificatorChecks : virtual IUnknown {
    ZMR_INTERFACE("{4B90CC96-5265-4900-A625-C985DC14B2B0}")
    // False after reporting "Name of object %s owned by %s is empty".
    virtual bool CheckName(IQuilBase* object) = 0;
    // False after reporting "Caption of object %s owned by %s is empty".
    virtual bool CheckCaption(IQuilBase* object) = 0;
    // The engine's check of object on behalf of withObject in the direction (1 up, 2 down).
    virtual bool VerifyObject(IQuilBase* withObject, IQuilBase* object, std::int32_t direction) = 0;
};

struct IVerificationSupport : virtual IUnknown {
    ZMR_INTERFACE("{6ED06FBB-9B16-425A-8527-235B3DC5E713}")
    // VerifyWithVerificator with the default verificator of the owner's model.
    virtual bool VerifyWithDefault() = 0;
    virtual bool VerifyWith(IVerificatorChecks* verificator, IQuilBase* withObject,
                            std::int32_t direction) = 0;
    // The owner's script function "VerifyInternal" (verificator, owner, owner, 0).
    virtual bool VerifyWithVerificator(IUnknown* verificator) = 0;
    // The verificator's script function for the owner's kind (withObject, onObject, direction);
    // true without a call when the kind has none.
    virtual bool CallVerifyFunction(IUnknown* verificator, IUnknown* withObject, std::int32_t direction,
                                    IUnknown* onObject) = 0;
};

struct IGenerateCodeSupport : virtual IUnknown {
    ZMR_INTERFACE("{7C4B1642-9F0C-44BB-8E51-79182028711F}")
    // The owner's script function "CodeFunctionCall" (generator, owner, flag) with the default code
    // generator of the owner's model; its text, or empty when the result has no value.
    virtual QString Code() = 0;
    virtual QString CodeWithFlag(std::int32_t flag) = 0;
    virtual QString CodeWithGenerator(IUnknown* generator, std::int32_t flag) = 0;
    // The generator's script function for the owner's kind (object, flag); empty without a call
    // when the kind has none.
    virtual void CallCodeFunction(IUnknown* generator, IUnknown* object, QString& output,
                                  std::int32_t flag) = 0;
    virtual bool GetGenerateCode() = 0;
    virtual void SetGenerateCode(bool generate) = 0;
};

// Implemented by the owners that take part in verification.
struct IVerificationCallSupportOwner : virtual IUnknown {
    ZMR_INTERFACE("{90D82E28-E92E-4892-A69D-F43DB4A2FB71}")
    // Creates and keeps the owner's call-support objects.
    virtual void CreateCallSupport() = 0;
    // The verificator's script function for this kind of object; empty when there is none.
    virtual QString GetVerifyFunctionName() = 0;
};

// Implemented by the owners that take part in code generation.
struct IGenerateCodeCallSupportOwner : virtual IUnknown {
    ZMR_INTERFACE("{45787B9D-B308-4A4F-A28F-906BB356CC75}")
    virtual void CreateCallSupport() = 0;
    // The code generator's script function for this kind of object; empty when there is none.
    virtual QString GetCodeFunctionName() = 0;
    virtual bool GetGenerateCode() = 0;
    virtual void SetGenerateCode(bool generate) = 0;
};

// The owner is held without a count: the owner holds its support objects (counted), so the pair
// forms no cycle, and a support object must not outlive its owner.
class TCallSupport : public TQuilInterfacedObject {
public:
    explicit TCallSupport(IQuilBase* owner) : FOwner(owner) {}
    IQuilBase* GetOwner() const { return FOwner; }

protected:
    IQuilBase* FOwner;
};

class TVerificationCallSupport : public TCallSupport, public IVerificationSupport {
public:
    using TCallSupport::TCallSupport;

    // False for an owner outside a model: there is no default verificator to ask.
    bool VerifyWithDefault() override;
    // Unless the direction is 1, the name and caption checks; then, always, the engine's check of the
    // owner. Every step runs; true only when all answered true.
    bool VerifyWith(IVerificatorChecks* verificator, IQuilBase* withObject, std::int32_t direction) override;
    bool VerifyWithVerificator(IUnknown* verificator) override;
    bool CallVerifyFunction(IUnknown* verificator, IUnknown* withObject, std::int32_t direction,
                            IUnknown* onObject) override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Skips the name and caption checks (foreign keys, key items).
class TBasicVerificationCallSupport : public TVerificationCallSupport {
public:
    using TVerificationCallSupport::TVerificationCallSupport;
    bool VerifyWith(IVerificatorChecks* verificator, IQuilBase* withObject, std::int32_t direction) override;
};

class TGenerateCodeCallSupport : public TCallSupport, public IGenerateCodeSupport {
public:
    using TCallSupport::TCallSupport;

    // Empty for an owner outside a model: there is no default code generator to ask.
    QString Code() override;
    QString CodeWithFlag(std::int32_t flag) override;
    QString CodeWithGenerator(IUnknown* generator, std::int32_t flag) override;
    void CallCodeFunction(IUnknown* generator, IUnknown* object, QString& output, std::int32_t flag) override;
    bool GetGenerateCode() override;
    void SetGenerateCode(bool generate) override;

protected:
    void* GetInterface(const IID& iid) override;
};
