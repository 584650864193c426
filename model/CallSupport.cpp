#include "model/CallSupport.h"

#include "model/Model.h"
#include "scripting/QuilAO.h"

namespace {

QuilAOVariant DispatchArg(IUnknown* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

// The model the owner belongs to; nil outside a model.
TModel* ModelOf(IQuilBase* owner)
{
    const auto root = owner ? owner->GetRoot() : nullptr;
    return root ? dynamic_cast<TModel*>(root->AsObject()) : nullptr;
}

// Calls a member function of object's script class by name. An object without a scripting face
// cannot run one: that is an error of the caller, not a failed check.
QuilAOVariant CallByName(IUnknown* object, const QString& name, const TQuilAOVariantList& params)
{
    const auto script = com::Query<IQuilAO>(object);
    if (!script)
        throw EQuilInternalException(QStringLiteral("The object has no script function \"%1\"").arg(name),
                                     QString(), 1002, 0);
    QuilAOVariant result;
    script->CallFunction(name, params, result);
    return result;
}

// The text of a script's answer; empty when it carries no value.
QString ResultText(const QuilAOVariant& value)
{
    switch (value.Type) {
    case QuilAOType::String:
    case QuilAOType::WideString:
        return QuilAOVariantText(value);
    case QuilAOType::Integer:
        return QString::number(value.IntValue);
    case QuilAOType::Real:
        return QString::number(value.FloatValue, 'g', 15);
    case QuilAOType::Boolean:
        return value.BooleanValue() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QString();
    }
}

} // namespace

// ---- verification -------------------------------------------------------------------------------

void* TVerificationCallSupport::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationSupport>(this, iid)) return p;
    return TCallSupport::GetInterface(iid);
}

bool TVerificationCallSupport::VerifyWithDefault()
{
    TModel* model = ModelOf(FOwner);
    if (!model) return false;
    return VerifyWithVerificator(model->GetDefaultVerificator().get());
}

bool TVerificationCallSupport::VerifyWith(IVerificatorChecks* verificator, IQuilBase* withObject,
                                          std::int32_t direction)
{
    if (!verificator) return false;
    bool passed = true;
    if (direction != 1) {
        passed = verificator->CheckName(FOwner) && passed;
        passed = verificator->CheckCaption(FOwner) && passed;
    }
    return verificator->VerifyObject(withObject, FOwner, direction) && passed;
}

bool TVerificationCallSupport::VerifyWithVerificator(IUnknown* verificator)
{
    TQuilAOVariantList params;
    params[0] = DispatchArg(verificator);
    params[1] = DispatchArg(FOwner);
    params[2] = DispatchArg(FOwner);
    params[3] = QuilAOIntegerValue(0);
    return CallByName(FOwner, QStringLiteral("VerifyInternal"), params).BooleanValue();
}

bool TVerificationCallSupport::CallVerifyFunction(IUnknown* verificator, IUnknown* withObject,
                                                  std::int32_t direction, IUnknown* onObject)
{
    const auto owner = com::Query<IVerificationCallSupportOwner>(FOwner);
    const QString name = owner ? owner->GetVerifyFunctionName() : QString();
    if (name.isEmpty()) return true;
    TQuilAOVariantList params;
    params[0] = DispatchArg(withObject);
    params[1] = DispatchArg(onObject);
    params[2] = QuilAOIntegerValue(direction);
    return CallByName(verificator, name, params).BooleanValue();
}

bool TBasicVerificationCallSupport::VerifyWith(IVerificatorChecks* verificator, IQuilBase* withObject,
                                               std::int32_t direction)
{
    return verificator && verificator->VerifyObject(withObject, FOwner, direction);
}

// ---- code generation ----------------------------------------------------------------------------

void* TGenerateCodeCallSupport::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IGenerateCodeSupport>(this, iid)) return p;
    return TCallSupport::GetInterface(iid);
}

QString TGenerateCodeCallSupport::Code()
{
    return CodeWithFlag(0);
}

QString TGenerateCodeCallSupport::CodeWithFlag(std::int32_t flag)
{
    TModel* model = ModelOf(FOwner);
    if (!model) return QString();
    return CodeWithGenerator(model->GetDefaultCodeGenerator().get(), flag);
}

QString TGenerateCodeCallSupport::CodeWithGenerator(IUnknown* generator, std::int32_t flag)
{
    TQuilAOVariantList params;
    params[0] = DispatchArg(generator);
    params[1] = DispatchArg(FOwner);
    params[2] = QuilAOIntegerValue(flag);
    return ResultText(CallByName(FOwner, QStringLiteral("CodeFunctionCall"), params));
}

void TGenerateCodeCallSupport::CallCodeFunction(IUnknown* generator, IUnknown* object, QString& output,
                                                std::int32_t flag)
{
    output.clear();
    const auto owner = com::Query<IGenerateCodeCallSupportOwner>(FOwner);
    const QString name = owner ? owner->GetCodeFunctionName() : QString();
    if (name.isEmpty()) return;
    TQuilAOVariantList params;
    params[0] = DispatchArg(object);
    params[1] = QuilAOIntegerValue(flag);
    output = ResultText(CallByName(generator, name, params));
}

bool TGenerateCodeCallSupport::GetGenerateCode()
{
    const auto owner = com::Query<IGenerateCodeCallSupportOwner>(FOwner);
    return owner && owner->GetGenerateCode();
}

void TGenerateCodeCallSupport::SetGenerateCode(bool generate)
{
    if (const auto owner = com::Query<IGenerateCodeCallSupportOwner>(FOwner))
        owner->SetGenerateCode(generate);
}
