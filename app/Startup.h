#pragma once
// The program's spine: the entry's main block, the start-up sequence that creates the process-wide
// services in a fixed order, the one-instance check and the shutdown.
//
// Services that this build does not have yet keep their place in the sequence: their step writes
// its start-log line with " - not built yet" after it, so the log shows where each belongs.

#include <QString>
#include <QStringList>

class QCoreApplication;

// The main block; answers the process's exit code (0 also when a running instance took over). A
// start whose command line holds a headless command (IsHeadlessStart) runs its commands instead of
// the windows: with a QCoreApplication, no splash, no questions and no one-instance rule.
int RunZmr(QCoreApplication& application);
// Whether a start with these arguments (without the program path) is headless: its command line
// holds an EXECUTE-SCRIPT command.
bool IsHeadlessStart(const QStringList& arguments);

// The process's arguments without the program path; set by RunZmr (and by tests).
void SetProgramArguments(const QStringList& arguments);
QStringList ProgramArguments();

// True when the only argument is START-LOG, in any case.
bool StartLogRequested(const QStringList& arguments);
// True when the first argument is "-Embedding" exactly.
bool IsEmbedding();

// The arguments as one command line, each separated by a blank; in an argument holding a blank or
// a tab and no double quote, each comma-separated part with a blank has its value (the text after
// its last ':' or '=' before the blank, else all of it) quoted.
QString CommandLineText(const QStringList& arguments);
// CommandLineText of the process's arguments.
QString GetCommandLineTail();

// The hooks of the layers below the program that start-up fills and shutdown empties again; they
// are process-wide and run before the start-up sequence and after the shutdown.
void InitializeUnits();
void FinalizeUnits();

void InitializeSystem();
// False when the settings could not be saved (reported in the application log and on standard
// error); the packages are saved and a restart is made all the same.
bool FinalizeSystem();

// Lists the program's installation folder (the folder above the program's) under the registry's
// "Installations" with the next free number, unless it is listed: the installation entry finds
// its number there.
void RegisterInstallation();

// When another instance runs: hands it the command line (when there is one) and ends this start
// by raising TInstanceHandedOver.
void CheckOneInstance();
struct TInstanceHandedOver {};

// The application log's fatal messages for a missing user package or root script folder.
void CheckInstallIntegrity();
