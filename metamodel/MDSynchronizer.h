#pragma once
// Keeps a metamodel in step with the package it describes (its PackageID): the package's external
// class definitions and template links are paired with the metamodel's classes, members and
// associations by GUID, and either side is rewritten from the other. Every conversion the run will
// make is checked before the first change, so a run that fails changes nothing.

#include "metamodel/MDIntf.h"

#include <QByteArray>
#include <QString>

struct IPackage;
struct IMDModel;

// Old object-type numbers and their successors; a number the table lacks stays.
std::int32_t MDRenumberedObjectType(std::int32_t objectType);

class TMDPackageSynchronizer {
public:
    // A model that owns its synchroniser passes held false, so the two do not keep each other.
    explicit TMDPackageSynchronizer(IMDModel* model, bool held = true);
    // Package to metamodel, then the refresh messages of the metamodel.
    void SynchronizeMetaModel();
    // Metamodel to package: the package's class definitions and template links are rewritten, and
    // the package is marked modified.
    void SynchronizePackage();

private:
    IMDModel* FModel;
    com::Ptr<IMDModel> FHeld;
};
