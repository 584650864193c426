#pragma once
// The exceptions of the core object classes.

#include "core/QuilException.h"

#include <cstdint>

class EQuilBaseClassesException : public EQuilInternalException {
public:
    EQuilBaseClassesException(const QString& text, const QString& details)
        : EQuilInternalException(text, details, 1000)
    {
    }
    const char* ClassName() const override { return "EQuilBaseClassesException"; }
};

// A container asked for an object type it cannot create.
class EQuilCreateInternalObjectException : public EQuilBaseClassesException {
public:
    EQuilCreateInternalObjectException(const QString& className, std::int32_t objectType)
        : EQuilBaseClassesException(QStringLiteral("New object can't be created!"),
                                    QStringLiteral("Object of class %1 can't create object of type %2")
                                        .arg(className)
                                        .arg(objectType))
    {
    }
    const char* ClassName() const override { return "EQuilCreateInternalObjectException"; }
};
