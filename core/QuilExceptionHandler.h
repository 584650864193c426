#pragma once
// The one handler of exceptions that nobody caught, on the GUI thread or on a script worker: it
// writes each into the application log and shows it in a dialog on the GUI thread.

#include <QString>

#include <exception>
#include <mutex>

class QObject;

// What the handler reports of an exception.
struct TExceptionDescription {
    QString Text;
    QString Details;
    int Code = 0;
    int Level = 4;
    int InstanceID = 0;
};

class TQuilExceptionHandler {
public:
    // Logs the exception and has the GUI thread show it, without waiting for the user; an abort is
    // ignored. The message of one of the program's exceptions becomes the text shown ("Error - "
    // and the text, with the details on the next line). The sender is not used; it is there so the
    // GUI layer can install this as the application's handler. Raises nothing.
    void HandleException(QObject* sender, std::exception& e);

    // The text, details, code, level and instance id of one of the program's exceptions; for any
    // other its message, no details, code 0, level 4 and instance id 0.
    static TExceptionDescription DescribeException(const std::exception& e);

private:
    std::recursive_mutex FLock;
};

extern TQuilExceptionHandler& GlobalExceptionHandler;

// One exception's dialog. The dialog kind follows the level: 0 plain (no icon), 1 information,
// 2 and 3 warning, 4 to 6 error; any other level shows nothing.
class TDialogException {
public:
    TDialogException(QString text, int level) : FText(std::move(text)), FLevel(level) {}

    // Hands the dialog to the GUI thread and returns at once.
    static void Start(const QString& text, int level);
    // GUI thread: shows the dialog with one OK button.
    void Execute() const;

private:
    QString FText;
    int FLevel;
};
