#pragma once
// The start log: "Start ZMR Log.txt" in the current folder, one line per start-up step, written only
// when the program was started with the single argument START-LOG. And the reverse-engineering log
// "RELog.txt" in the current folder, written always.

#include <QString>

bool StartLogEnabled();
void SetStartLogEnabled(bool enabled);
QString StartLogFileName();

// Appends the text as one line (8-bit system code page, CR LF) when the start log is on, opening and
// closing the file for each line so it is complete after every step. Raises rtl::Exception when
// the file cannot be written.
void WriteStartLog(const QString& text);

QString RELogFileName();
// Appends one line: text1, a TAB and text2 (8-bit system code page, CR LF), each CR and LF inside
// the texts replaced by four blanks so that one call is always one line. Raises rtl::Exception
// when the file cannot be written.
void WriteRELog(const QString& text1, const QString& text2);
