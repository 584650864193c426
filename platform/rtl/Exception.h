#pragma once
// The base exception classes of the runtime library the program was written against.

#include <QByteArray>
#include <QString>

#include <exception>

namespace rtl {

// Base of every exception the program raises; its message is 8-bit text in the system code page.
class Exception : public std::exception {
public:
    explicit Exception(const QString& message);
    ~Exception() override;

    const char* what() const noexcept override { return FAnsiMessage.constData(); }
    // The message as wide text (converted back from the 8-bit message).
    QString Message() const;
    const QByteArray& AnsiMessage() const { return FAnsiMessage; }
    void SetMessage(const QString& message);
    virtual const char* ClassName() const { return "Exception"; }

private:
    QByteArray FAnsiMessage;
};

// The silent exception: handlers ignore it.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    const char* ClassName() const override { return "EAbort"; }
};

// "List index out of bounds (%d)" and the other list errors.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfBounds(int index);
    const char* ClassName() const override { return "EListError"; }
};

// A cast to an interface the object does not offer: "Interface not supported".
class EIntfCastError : public Exception {
public:
    EIntfCastError() : Exception(QStringLiteral("Interface not supported")) {}
    const char* ClassName() const override { return "EIntfCastError"; }
};

// A text that does not convert to the wanted value.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EConvertError"; }
};

} // namespace rtl
