#pragma once
// Appending one model into another by names. Every object of the source that has a namesake in the
// same-named owned list of its owner's counterpart is taken as that namesake; every other object is
// made anew under its owner's counterpart, takes the source object's properties and finally has its
// references pointed at the counterparts. Each target object stands for one source object at most,
// so same-named siblings are not merged into one. The source is not changed; shapes and lines of
// diagrams are not appended.
//
//     TMDAppendModel(source, target).Execute();

#include "model/Base.h"

#include <memory>
#include <vector>

class TQuilAppendModel {
public:
    TQuilAppendModel(IQuilBase* source, IQuilBase* target);
    virtual ~TQuilAppendModel();

    void Execute();
    // The target object of the first item whose source object has the id: its namesake, else its
    // copy; nil when no item has the id.
    com::Ptr<IQuilBase> Lookup(const GUID& id) const;
    // How many objects the last Execute made and took as namesakes.
    int CreatedCount() const;
    int MatchedCount() const;

protected:
    // A referenced object that is not part of the append; nil leaves the reference empty.
    virtual com::Ptr<IQuilBase> ResolveExternalReference(IQuilBase* object);
    // Whether a copied link may join its two ends in the target; a refused copy is deleted before
    // anything refers to it.
    virtual bool CanLinkCopy(IQuilBase* link, IQuilBase* o1, IQuilBase* o2);

    com::Ptr<IQuilBase> FSource;
    com::Ptr<IQuilBase> FTarget;

private:
    struct Item {
        com::Ptr<IQuilBase> Source;
        com::Ptr<IQuilBase> Match;
        com::Ptr<IQuilBase> Copy;
    };
    void Collect(IQuilBase* source, IQuilBase* target);
    void CreateCopies();
    void DropRefusedLinks();
    void RepointReferences();
    // Lookup, then the external answer.
    com::Ptr<IQuilBase> Resolve(IQuilBase* object);
    // A namesake in the target that a copy refers to learns of the copy (a class of its new
    // association, an attribute of its new property), as it would had the copy been made there.
    void LinkBack(IQuilBase* referenced, IQuilBase* copy);

    std::vector<std::unique_ptr<Item>> FItems;
};

// A data type that a copied object refers to comes from the target model's definition, by id.
class TMDAppendModel : public TQuilAppendModel {
public:
    using TQuilAppendModel::TQuilAppendModel;

protected:
    com::Ptr<IQuilBase> ResolveExternalReference(IQuilBase* object) override;
    // A generalization that would give its class a second parent or close a cycle is refused as
    // the metamodel refuses it.
    bool CanLinkCopy(IQuilBase* link, IQuilBase* o1, IQuilBase* o2) override;
};
