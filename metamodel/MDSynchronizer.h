#pragma once
// Keeps a metamodel in step with the package it describes (its PackageID): the package's external
// class definitions and template links are paired with the metamodel's classes, members and
// associations by GUID, and the metamodel is rewritten from them. Every conversion the run will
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
    explicit TMDPackageSynchronizer(IMDModel* model);
    // Package to metamodel, then the refresh messages of the metamodel.
    void SynchronizeMetaModel();

private:
    com::Ptr<IMDModel> FModel;
};
