#pragma once
// The parameter model that platform data types and user data types share (IPERDataTypeCommonParams):
// up to two parameters, each with a name, bounds, a default and an editor flag, and the rules that
// turn a type and its carrier's values into the type's text.

#include "physical/PERIntf.h"
#include "scripting/QuilAOFactory.h"

#include <QString>

#include <initializer_list>

// A parameter exists when its name is not blank (nothing but spaces and control characters).
bool IsBlankText(const QString& text);
// The pattern with every "%P1" replaced by param1 and every "%P2" by param2, in one pass: a value
// that itself holds "%P2" stays as it is. Letter case of the markers is ignored.
QString FormatDataTypePattern(const QString& pattern, const QString& param1, const QString& param2);
// The name followed by the provider's first count values in parentheses, separated by commas.
QString FormatUserDataTypeText(const QString& name, int count, IPERDataTypeProvider* provider);
// Lower bound, upper bound and default all read as 32-bit integers.
bool AreIntegerTexts(std::initializer_list<QString> texts);

template <class Base> class TPERDataTypeParamsImpl : public Base, public virtual IPERDataTypeCommonParams {
public:
    using Base::Base;

    QString GetParam1Name() override { return FParam1Name; }
    void SetParam1Name(const QString& text) override { FParam1Name = text; }
    QString GetParam1Max() override { return FParam1Max; }
    void SetParam1Max(const QString& text) override { FParam1Max = text; }
    QString GetParam1Min() override { return FParam1Min; }
    void SetParam1Min(const QString& text) override { FParam1Min = text; }
    QString GetParam1Default() override { return FParam1Default; }
    void SetParam1Default(const QString& text) override { FParam1Default = text; }
    QString GetParam2Name() override { return FParam2Name; }
    void SetParam2Name(const QString& text) override { FParam2Name = text; }
    QString GetParam2Max() override { return FParam2Max; }
    void SetParam2Max(const QString& text) override { FParam2Max = text; }
    QString GetParam2Min() override { return FParam2Min; }
    void SetParam2Min(const QString& text) override { FParam2Min = text; }
    QString GetParam2Default() override { return FParam2Default; }
    void SetParam2Default(const QString& text) override { FParam2Default = text; }
    bool GetDontCheckParams() override { return FDontCheckParams; }
    void SetDontCheckParams(bool value) override { FDontCheckParams = value; }
    bool GetParam1ExternalEditor() override { return FParam1ExternalEditor; }
    void SetParam1ExternalEditor(bool value) override { FParam1ExternalEditor = value; }
    bool GetParam2ExternalEditor() override { return FParam2ExternalEditor; }
    void SetParam2ExternalEditor(bool value) override { FParam2ExternalEditor = value; }
    bool HasParam1() override { return !IsBlankText(FParam1Name); }
    bool HasParam2() override { return !IsBlankText(FParam2Name); }
    bool IsParam1Numeric() override { return AreIntegerTexts({FParam1Min, FParam1Max, FParam1Default}); }
    bool IsParam2Numeric() override { return AreIntegerTexts({FParam2Min, FParam2Max, FParam2Default}); }
    bool AreParamsNumeric() override { return IsParam1Numeric() && IsParam2Numeric(); }

protected:
    QString FParam1Name;
    QString FParam1Max;
    QString FParam1Min;
    QString FParam1Default;
    QString FParam2Name;
    QString FParam2Max;
    QString FParam2Min;
    QString FParam2Default;
    bool FDontCheckParams = false;
    bool FParam1ExternalEditor = false;
    bool FParam2ExternalEditor = false;
};

namespace permembers {

// A parameter property of the data types ("Param1Name" ... "Param2ExternalEditor",
// "DontCheckParams"), read and written through IPERDataTypeCommonParams.
void RegisterParamProperty(TQuilAOMemberRegistrar& r, const char* name, const char* guid, const char* caption,
                           std::initializer_list<std::int32_t> attributes, const char* defaultText = nullptr);

} // namespace permembers
