#pragma once
// The exception of the object formatters: documents that cannot be loaded or processed. Code 1020,
// level 5 (fatal error), instance id 0.

#include "core/QuilException.h"

#include <QByteArray>

class EQuilFormatterException : public EQuilInternalException {
public:
    explicit EQuilFormatterException(const QByteArray& text);
    EQuilFormatterException(const QString& text, const QString& details);

    const char* ClassName() const override { return "EQuilFormatterException"; }
};
