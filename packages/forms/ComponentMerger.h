#pragma once
// User forms that several packages define: each package keeps a partial definition (a tree of
// component records, packages/forms/QuilComponent.h). Loading merges the parts, package by package,
// into the tree the form shows; saving splits the edited tree back into the part of each package.
//
//     const auto merger = Create<TComponentMerger>();
//     merger->AddPart(baseDefinition, kBaseFormPackageId);   // then the part of each package
//     merger->AddPart(part, packageId);
//     merger->Finish();
//     const TComponentPtr form = merger->GetResult();        // nil when nothing independent is left
//
//     const auto splitter = Create<TComponentSplitter>();
//     splitter->AddPart(baseDefinition, kBaseFormPackageId); // the same parts
//     splitter->AddPart(part, packageId);
//     splitter->Split(editedForm, form, targetPackageId);
//     for (const auto& part : splitter->GetParts()) ...      // GetModified(): the package stores it
//
// A part may add components, modify ("Modified=Mod") components that an earlier part defined, or
// delete them. A part that clashes with an earlier one by name, or names an owner nobody defines, is
// refused as a whole with the reason in the application log (id 1010); errors never escape.

#include "core/QuilException.h"
#include "core/QuilInterfacedObject.h"
#include "packages/forms/QuilComponent.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

// The package of the base definitions of the forms.
inline const QUuid kBaseFormPackageId{QStringLiteral("{A1C63A4B-7FC2-4D55-869E-EEFB9E92BBB3}")};

// What the merger and splitter ask of the application; nil: the default.
struct TComponentMergerServices {
    // The option that sends form changes to the user package (default: off).
    bool (*SaveToUserPackage)() = nullptr;
    // The name of a package for the log (default: the package manager's package of that id).
    QString (*PackageName)(const QUuid& id) = nullptr;
};
TComponentMergerServices& ComponentMergerServices();

// Merger errors, code 1010.
class EMergerException : public EQuilException {
public:
    explicit EMergerException(const QString& text);
    const char* ClassName() const override { return "EMergerException"; }
};

// A list of components and the component that holds it (nil for a list of roots).
struct TComponentListRef {
    TComponentList* List = nullptr;
    TQuilComponent* Owner = nullptr;
};

struct TComponentBackup {
    TComponentPtr Component;
    TComponentListRef List;
};

struct TOwnedComponent {
    TComponentPtr Component;
    TQuilComponent* Owner = nullptr;
};

struct TMergeComponentData {
    TComponentPtr Component;
    std::uint8_t IsTop = 0;
};

struct IComponentPartSink : virtual IUnknown {
    ZMR_INTERFACE("{4D8E3688-9B42-405E-8D7C-25D6D0AAFCD5}")
    virtual bool AddPart(const TComponentPtr& tree, const QUuid& package) = 0;
};

struct IComponentMerger : virtual IUnknown {
    ZMR_INTERFACE("{D40E5AA8-7D57-4FD5-92CD-EEAFA7A440FB}")
    virtual TComponentPtr GetResult() = 0;
    virtual void Finish() = 0;
};

struct IComponentSplitter : virtual IUnknown {
    ZMR_INTERFACE("{E59E3590-11BC-46B0-BAE4-571047309552}")
    virtual const std::vector<TFormDefComponent>& GetParts() = 0;
    virtual void Split(const TComponentPtr& edited, const TComponentPtr& merged, const QUuid& package) = 0;
};

struct _IFormDefComponentsMerger : virtual IUnknown {
    ZMR_INTERFACE("{FBBA6222-B39A-4358-B275-BFA3DC45395E}")
    virtual void MergeInto(const TComponentPtr& component, TComponentListRef list) = 0;
    virtual void MergeComponent(TQuilComponent* from, TQuilComponent* into) = 0;
};

// Lines of from that into lacks go into into at the same index (raw lines by key); children of
// from without a match in into are appended to it, matching children are merged the same way.
void MergeComponentInto(TQuilComponent* from, TQuilComponent* into);

class TComponentMerger : public TQuilInterfacedObject,
                         public virtual IComponentPartSink,
                         public virtual IComponentMerger {
public:
    TComponentMerger();

    // A copy of the tree is merged; false when the part is ignored (its package was refused last) or
    // refused now.
    bool AddPart(const TComponentPtr& tree, const QUuid& package) override;
    // The first root without an owner; nil (with the reason logged) when there is none.
    TComponentPtr GetResult() override;
    void Finish() override;

    const TComponentList& Merged() const { return FMerged; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Nil when every pending root found its owner; else the first that did not.
    TComponentPtr ResolveOwners();
    // The component whose full path is path, in the list's trees.
    TQuilComponent* FindOwner(const TComponentList& list, const QString& path);
    void MergePending();
    void ApplyModification(const TComponentBackup& replaced, const TComponentPtr& modifier);
    // Files a component under the owner of its owner path in Merged (replacing a match), or as a root.
    void FileInMerged(const TComponentPtr& component);
    void RefuseForConflict(TQuilComponent* offending, TQuilComponent* earlier);
    void RefuseForMissingOwner(TQuilComponent* offending);
    void RollBack();
    void ClearPart();

    QUuid FCurrentPackage;
    QUuid FLastPackage;
    std::uint8_t FRolledBack = 0;
    TComponentList FMerged;
    TComponentList FPending;
    TComponentList FModifiers;
    std::vector<TComponentBackup> FReplaced;
    std::vector<TOwnedComponent> FOwners;
};

class _TFormDefComponentsMerger : public TQuilInterfacedObject, public virtual _IFormDefComponentsMerger {
public:
    void MergeInto(const TComponentPtr& component, TComponentListRef list) override;
    void MergeComponent(TQuilComponent* from, TQuilComponent* into) override
    {
        MergeComponentInto(from, into);
    }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The first place in the list's trees where the component fits; false when there is none.
    // allowListAppend: a list whose components share the component's owner path takes it.
    bool Place(const TComponentPtr& component, TComponentListRef list, bool isTop, bool allowListAppend);
};

class TComponentSplitter : public TQuilInterfacedObject,
                           public virtual IComponentPartSink,
                           public virtual IComponentSplitter {
public:
    // The tree is kept (not copied): Split takes deleted components out of it. A part whose root has
    // no "PackageGUID" line belongs to the package it is fed with.
    bool AddPart(const TComponentPtr& tree, const QUuid& package) override;
    const std::vector<TFormDefComponent>& GetParts() override { return FParts; }
    void Split(const TComponentPtr& edited, const TComponentPtr& merged, const QUuid& package) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString SavePackage() const;
    void Compare(TQuilComponent* edited);
    void CollectToSave(TQuilComponent* component);
    // The package of the component's "PackageGUID"; an invalid one sends the subtree to the user
    // package, with a warning logged.
    QUuid PackageOf(TQuilComponent* component);
    void AddToPart(const TComponentPtr& component, const QUuid& package, bool modified);

    std::vector<TFormDefComponent> FParts;
    struct TFedPart {
        TComponentList List;
        QUuid Package;
    };
    std::vector<TFedPart> FFedParts;
    TComponentPtr FMergedCopy;
    QString FTargetPackage;
    com::Ptr<_IFormDefComponentsMerger> FPartMerger;
    std::vector<TQuilComponent*> FEditedComponents;
    std::vector<TComponentBackup> FDeleted;
    TComponentList FToSave;
    // Holds the edited copy while its components are listed.
    TComponentPtr FEdited;
};
