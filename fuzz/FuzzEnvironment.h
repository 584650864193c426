#pragma once
// The one set-up helper of the fuzz targets: the global state each kind of reader needs, made by the
// tests' own fixtures, the checks an input ends with, and the words of the dictionaries.
//
// A target calls the Start/Stop pair of its reader kind from its SetUp and TearDown and, per input,
// releases what it read with ReleaseTree inside a LiveObjectCheck where the kind counts its objects.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>
#include <vector>

struct IQuilBase;
struct IQuilBaseSerializable;
struct IUnknown;
class TMDModel;

namespace fuzzsupport {

// ---- every target --------------------------------------------------------------------------------

// The input as the file of that name in a scratch folder of the home folder; answers its path.
QString InputFile(const QString& fileName, const QByteArray& input);
// Reports a finding on standard error and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Finding(const QString& what);
// ReleaseTree of a loaded root; nothing for nil.
void ReleaseTree(IUnknown* root);

// ---- model files: the test diagram kind with the model layer's own common objects ---------------

void StartModelFiles();
void StopModelFiles();
// The model definition that model files name in "ModelDefID".
QString ModelDefIdText();
// Opens the model file at path with open and releases the model. The errors a damaged file gives
// must name the file (not so the user's refusal of a newer file and a model kind not installed,
// which name the model).
void ReadModelFile(const QString& path, const std::function<com::Ptr<IQuilBase>()>& open);

// A finding when objects of the test model kinds that lived before it are not exactly those living
// when it ends: every tree read must go completely.
class LiveObjectCheck {
public:
    LiveObjectCheck();
    ~LiveObjectCheck() noexcept(false);
    LiveObjectCheck(const LiveObjectCheck&) = delete;
    LiveObjectCheck& operator=(const LiveObjectCheck&) = delete;

private:
    int FModelObjects;
    int FDiagramObjects;
};

// ---- projects: the project tests' application, which makes projects ------------------------------

void StartProjects();
void StopProjects();
IQuilBaseSerializable* ProjectOwner();

// ---- copy and paste: a diagram model of the test kind that takes its entities, links, shapes and
// lines from transfer text ---------------------------------------------------------------------------

void StartPaste();
void StopPaste();
// Pastes the text into a new model's workspace, checks that a failed paste changed nothing, and
// releases the model.
void PasteIntoNewModel(const QString& text);

// ---- packages: the package folders as the program reads them at start-up -------------------------

void StartPackages();
void StopPackages();
// Loads the system folder (the root package the program ships) and the user folder ("My Package"
// and the input as fileName) into a new package manager, then releases it. One damaged package must
// never stop the others from loading: the only error let through is that of two packages with one id.
void LoadPackageFolders(const QString& fileName, const QByteArray& input);

// ---- settings: the application settings files and the settings store ----------------------------

void StartSettings();
void StopSettings();
// The input as the current "Application" settings file, read with the shipped defaults into new
// settings objects, which are then freed.
void ReadApplicationSettings(const QByteArray& input);
// The input as the settings store's file, every key and value of it read and the file written again.
void ReadSettingsStore(const QByteArray& input);

// ---- metamodels: files and transfer text of both metamodel kinds on one built-in definition ------

void StartMetamodels();
void StopMetamodels();
// A new metamodel on that definition; the caller releases its tree.
com::Ptr<TMDModel> NewMetamodel();

// ---- dictionaries --------------------------------------------------------------------------------

// The element names (also as start and end tags), attribute names and the values of the class
// attributes ("ObjectType", "QuilAOName") of the XML seeds, and the words of the object XML format.
QByteArrayList XmlWords(const std::vector<QByteArray>& seeds);
// The names inside binary seeds (runs of printable characters), each also with the 32-bit length
// the binary formats put before a text.
QByteArrayList BinaryWords(const std::vector<QByteArray>& seeds);

} // namespace fuzzsupport
