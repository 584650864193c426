#pragma once
// Finishing a file written through QSaveFile (a temporary file renamed over the old one).

class QSaveFile;

// Flushes and commits the file; false when any part of it failed, and then the old file stays.
// QSaveFile::commit alone does not see a flush that wrote only part of the data (a full disk, a
// file-size limit) and would put the truncated file in place.
bool CommitSaveFile(QSaveFile& file);
