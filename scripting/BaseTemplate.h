#pragma once
// The structural description of one scripting class, built at run time from the associations that
// packages declare: for each association the class takes part in, which property holds the objects
// at the other end, whether the class owns them and whether it holds one or many.

#include "scripting/BaseTemplateLink.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

struct IBaseTemplateManager;
struct IBaseTemplateAssociation;

// Called with a link of the template and the template at the link's other end.
using TBaseTemplateLinkCallback = std::function<void(IBaseTemplateLink* link, IBaseTemplate* target)>;

struct IBaseTemplate : virtual IUnknown {
    ZMR_INTERFACE("{67BE4139-FEE7-4C93-9B32-34DA993C138C}")
    virtual std::int32_t GetObjectType() = 0;
    virtual void SetObjectType(std::int32_t value) = 0;
    // The opposite end of GetOwnerLink; none when the class is owned by nothing.
    virtual com::Ptr<IBaseTemplateLink> GetOwnerEnd() = 0;
    virtual void AddLink(IBaseTemplateLink* link) = 0;
    // Makes both ends of a new association with `other` and answers the end of this template.
    virtual com::Ptr<IBaseTemplateLink> CreateAssociation(IBaseTemplate* other) = 0;
    // The first link whose opposite end owns: the association through which objects of this class
    // are owned.
    virtual com::Ptr<IBaseTemplateLink> GetOwnerLink() = 0;
    virtual QByteArray GetName() = 0;
    virtual void SetName(const QByteArray& value) = 0;
    virtual QByteArray GetText() = 0;
    virtual void SetText(const QByteArray& value) = 0;
    virtual bool GetFlag() = 0;
    virtual void SetFlag(bool value) = 0;
    virtual int GetLinkCount() = 0;
    virtual com::Ptr<IBaseTemplateLink> GetLink(int index) = 0;
    // The target template of the first link whose target has the object type.
    virtual com::Ptr<IBaseTemplate> FindTargetTemplate(std::int32_t objectType) = 0;
    // The first reference association (neither end owns) to the object type; a serial other than 0
    // must be that of the link or of its opposite.
    virtual com::Ptr<IBaseTemplateLink> FindLink(std::int32_t objectType, std::int32_t serial) = 0;
    // As FindLink, starting at `position`; answers the position of the link found in `position`,
    // which stays as it was when there is none.
    virtual com::Ptr<IBaseTemplateLink> FindLinkFrom(std::int32_t objectType, int& position,
                                                     std::int32_t serial) = 0;
    virtual void ForEachOwnedLink(const TBaseTemplateLinkCallback& callback) = 0;
    virtual void ForEachLink(const TBaseTemplateLinkCallback& callback) = 0;
};

struct IBaseTemplateInternal : virtual IUnknown {
    ZMR_INTERFACE("{E0A5A9A4-FE19-487B-808F-DB6B1C08D012}")
    // Breaks the cycles between the template, its links and their opposites, then empties the links.
    virtual void ClearLinks() = 0;
    // Adds each association towards the template of its other class, which must exist already.
    virtual void AddTemplateLinks(const std::vector<com::Ptr<IBaseTemplateAssociation>>& associations) = 0;
    // Adds one association towards `target`; an association already present (by id) is skipped.
    virtual void AddTemplateLink(IBaseTemplate* target, IBaseTemplateAssociation* association) = 0;
};

// Raises the error of an association whose other class no class definition provides.
[[noreturn]] void RaiseInvalidTargetClass(const QByteArray& className, IBaseTemplateAssociation* association);

class TBaseTemplate : public TQuilInterfacedObject, public IBaseTemplate, public IBaseTemplateInternal {
public:
    // The manager hands out the serials of new link ends and finds the targets of AddTemplateLinks;
    // it is not counted, since it owns the template. Without one the ends are numbered 0.
    explicit TBaseTemplate(IBaseTemplateManager* manager);
    ~TBaseTemplate() override;

    std::int32_t GetObjectType() override { return FObjectType; }
    void SetObjectType(std::int32_t value) override { FObjectType = value; }
    com::Ptr<IBaseTemplateLink> GetOwnerEnd() override;
    void AddLink(IBaseTemplateLink* link) override;
    com::Ptr<IBaseTemplateLink> CreateAssociation(IBaseTemplate* other) override;
    com::Ptr<IBaseTemplateLink> GetOwnerLink() override;
    QByteArray GetName() override { return FName; }
    void SetName(const QByteArray& value) override { FName = value; }
    QByteArray GetText() override { return FText; }
    void SetText(const QByteArray& value) override { FText = value; }
    bool GetFlag() override { return FFlag; }
    void SetFlag(bool value) override { FFlag = value; }
    int GetLinkCount() override { return static_cast<int>(FLinks.size()); }
    com::Ptr<IBaseTemplateLink> GetLink(int index) override;
    com::Ptr<IBaseTemplate> FindTargetTemplate(std::int32_t objectType) override;
    com::Ptr<IBaseTemplateLink> FindLink(std::int32_t objectType, std::int32_t serial) override;
    com::Ptr<IBaseTemplateLink> FindLinkFrom(std::int32_t objectType, int& position,
                                             std::int32_t serial) override;
    void ForEachOwnedLink(const TBaseTemplateLinkCallback& callback) override;
    void ForEachLink(const TBaseTemplateLinkCallback& callback) override;

    void ClearLinks() override;
    void AddTemplateLinks(const std::vector<com::Ptr<IBaseTemplateAssociation>>& associations) override;
    void AddTemplateLink(IBaseTemplate* target, IBaseTemplateAssociation* association) override;

    // Called by the manager as it goes, so a template that outlives it no longer reaches it.
    void DetachManager() { FManager = nullptr; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    IBaseTemplateManager* FManager;
    std::int32_t FObjectType = 0;
    bool FFlag = false;
    QByteArray FName;
    std::vector<com::Ptr<IBaseTemplateLink>> FLinks;
    QByteArray FText;
};
