#pragma once
// Edit objects on the test model kind of the diagram tests (entities, links, workspaces, undo on),
// with the program's edit-object factories installed, a form that records the events it receives
// and a listener that records the model's messages.

#include "tests/model/WorkSpaceFixtures.h"

#include "editing/objects/EditObjectIntf.h"
#include "editing/objects/QuilEditObject.h"
#include "model/HistoryManagerIntf.h"

#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace edittest {

struct TFormEvent {
    GUID ObjectId;
    std::int32_t ObjectType;
    std::uint8_t Code;
    std::uint8_t State;
    std::int32_t Parameter;
};

// A form as the edit object sees it.
class TRecordingForm : public com::Object<IQuilEditObjectEvents> {
public:
    void OnEditObjectEvent(const GUID& objectId, std::int32_t objectType, std::uint8_t code,
                           std::uint8_t editState, std::int32_t parameter) override
    {
        Events.push_back({objectId, objectType, code, editState, parameter});
    }
    void OnEditObjectText(const QByteArray&) override {}
    void OnEditObjectText2(const QByteArray&) override {}
    std::vector<std::uint8_t> Codes() const;
    // The events with that code.
    std::vector<TFormEvent> WithCode(std::uint8_t code) const;
    std::vector<TFormEvent> Events;
};

struct TModelMessage {
    GUID Sender;
    GUID ObjectId;
    GUID OwnerId;
    GUID TransactionId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

class TMessageLog : public com::Object<IQuilEditObjectsEventSink> {
public:
    void ObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                       std::int32_t) override
    {
        Messages.push_back({sender, objectId, ownerId, transactionId, objectType, kind});
    }
    std::vector<std::uint8_t> Kinds() const;
    // The messages one sender sent.
    std::vector<TModelMessage> From(const GUID& sender) const;
    std::vector<TModelMessage> Messages;
};

class EditingTest : public wstest::WorkSpaceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The model the test works on; a test of another model kind makes its own.
    virtual com::Ptr<wstest::TWSModel> CreateModel() { return NewModel(); }
    // Prepares a model made by a test as NewModel prepares its models, and keeps it.
    com::Ptr<wstest::TWSModel> Adopt(const com::Ptr<wstest::TWSModel>& model);
    // The model's object XML: what a save would write.
    QString ModelText();
    com::Ptr<IHistoryManager> History() { return HistoryOf(Model.get()); }
    // Kept, closed and let go at the end of the test.
    template <class I> com::Ptr<I> Keep(const com::Ptr<IUnknown>& edit)
    {
        if (const auto object = com::Query<IQuilEditObject>(edit)) Edits.push_back(object);
        return com::Query<I>(edit);
    }
    com::Ptr<IQuilEditSingleObject> EditById(const GUID& id)
    {
        return Keep<IQuilEditSingleObject>(Model->CreateEditObjectById(id));
    }
    // Connects a new recording form to the edit object and initialises it.
    com::Ptr<TRecordingForm> Attach(IUnknown* edit);
    // The lock mode the edit object holds on the object; 0 when none.
    std::uint8_t LockOf(const GUID& objectId, IUnknown* edit);
    bool AnythingLocked();
    static QStringList NamesOf(IQuilList* list);

    com::Ptr<wstest::TWSModel> Model;
    com::Ptr<TMessageLog> Log;
    std::vector<com::Ptr<IQuilEditObject>> Edits;

private:
    std::uint32_t FLogCookie = 0;
};

} // namespace edittest
