#pragma once
// The program's own exceptions: a message with details, a code, a level and an instance id.

#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <QString>

class EQuilException : public rtl::Exception {
public:
    // Text, details, code, level, instance id as given.
    static EQuilException CreateDetailed(const QString& text, const QString& details, int code, int level,
                                         int instanceId);
    // Empty details, level 4.
    static EQuilException CreateNumbered(const QString& text, int code, int instanceId);
    // Empty details, level 6.
    static EQuilException CreateCode(const QString& text, int code, int instanceId);
    static EQuilException CreateFromAnsi(const QByteArray& text);

    // Code 1000, level 4.
    explicit EQuilException(const QString& text);
    EQuilException(const QString& text, const QString& details, int code, int level, int instanceId);

    const char* ClassName() const override { return "EQuilException"; }

    QString ErrorText;
    QString Details;
    int Code = 1000;
    int Level = 4;
    int InstanceID = 0;
};

// A state that points to a fault of the program; level 6 by default.
class EQuilInternalException : public EQuilException {
public:
    explicit EQuilInternalException(const QString& text, const QString& details = QString(), int code = 1000,
                                    int instanceId = 0);
    EQuilInternalException(const QString& text, const QString& details, int code, int level, int instanceId);
    static EQuilInternalException CreateText(const QString& text);
    static EQuilInternalException CreateFromAnsi(const QByteArray& text);
    static EQuilInternalException CreateDetailed(const QString& text, const QString& details, int code, int level,
                                                 int instanceId);

    const char* ClassName() const override { return "EQuilInternalException"; }
};
