#pragma once
// Number texts and value conversions of the valid-value classes.

#include "scripting/QuilAOVariant.h"

#include <QString>

#include <cstdint>

// The general form with up to 15 significant digits and a full stop, whatever the locale.
QString PlainFloatText(double value);
// The same with the decimal separator of the current locale, without thousands separators.
QString LocaleFloatText(double value);
// A finite number written with the current locale's decimal separator (no thousands separators).
bool ParseLocaleFloat(const QString& text, double& value);

// A value handed to a typed setter: numbers as they are, texts parsed (0 when they do not parse).
std::int32_t VariantInteger(const QuilAOVariant& value);
double VariantReal(const QuilAOVariant& value);
QuilAOVariant RealVariant(double value);

// A text as an SQL string literal: in single quotes, every single quote doubled.
QString SqlStringLiteral(const QString& text);
