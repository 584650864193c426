#pragma once
// The saved selections of object types and properties that generators apply: one folder per model
// definition, read from "<definition name>.zxo" in the installation's folder (where platform
// packages ship their default selections) and in the user's folder, when the definition loads.

#include "model/objecttypes/SelectedOTPsFolder.h"

#include <QString>

// Fills the definitions' loading hook and the generators' look-up of saved selections.
void InstallSavedSelections(const QString& systemFolder, const QString& userFolder);
// Empties the hooks and releases the folders.
void UninstallSavedSelections();
// The folder of the definition's name; nil when none was loaded.
TSelectedOTPsFolder* SavedSelectionFolder(const QString& definitionName);
// Loads (again) the folder of the file name from the two places; a file that cannot be read is
// logged and costs only its own selections.
void LoadSavedSelections(const QString& fileName);
// Loads the folder of every ".zxo" file (extension in any case) of the user's folder, as the
// program does at start.
void LoadAllSavedSelections();
// The saved selection of the category for the model's definition: the default one, else the last
// system one; nil when there is none.
com::Ptr<ISelectedOTPs> FindSavedSelection(IQuilBase* model, const QString& category);
