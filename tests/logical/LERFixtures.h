#pragma once
// The logical model on a definition built in memory with the data types the shipped definition has
// ("Bigint", "Byte", "Character(%p1)", "Float(%p1)", "Integer", "VarChar", "VarChar(%p1)") and its
// abbreviation "LER", a fresh object manager per test, undo on, and the model file hooks pointed at
// that definition. Every model made by NewModel is released at the end of the test.

#include "logical/LERAttribute.h"
#include "logical/LERDataType.h"
#include "logical/LEREntity.h"
#include "logical/LERModel.h"
#include "logical/LERModelDef.h"
#include "logical/LERWorkSpace.h"

#include "core/MessageSender.h"
#include "core/ObjectManager.h"
#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace lertest {

// Records the object messages a model broadcasts.
class TMessageLog : public com::Object<IQuilEditObjectsEventSink> {
public:
    struct TMessage {
        GUID ObjectId;
        GUID TransactionId;
        std::int32_t ObjectType;
        std::uint8_t Kind;
    };
    void ObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID& transactionId,
                       std::int32_t objectType, std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, transactionId, objectType, kind});
    }
    // How many messages of the kind about objects of the type.
    int Count(std::uint8_t kind, std::int32_t objectType) const;
    std::vector<TMessage> Messages;
};

class LogicalTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new model on Def, as the application makes one, with undo recording.
    com::Ptr<TLERModel> NewModel();
    // A logical workspace of the model; AutoFill as given.
    com::Ptr<TLERWorkSpace> NewWorkSpace(TLERModel* model, bool autoFill, const QString& name = QString());
    com::Ptr<TLEREntity> NewEntity(TLERModel* model, const QString& caption = QString());
    com::Ptr<TLERAttribute> NewAttribute(IQuilBase* entity, const QString& caption = QString());
    // A relationship from parent to child as the diagram tools make it.
    com::Ptr<IQuilBase> NewRelation(TLERModel* model, IQuilBase* parent, IQuilBase* child);
    // The data type of that name in Def.
    com::Ptr<ILERDataType> DataType(const QString& name);
    // The model as the text of its model file.
    static QString ModelText(IQuilBase* model);
    // Saves the model to the file and loads it back (a model of its own, released at the end).
    com::Ptr<TLERModel> SaveAndLoad(TLERModel* model, const QString& fileName);
    void Listen(TModel* model);
    static QStringList NamesOf(IQuilList* list);

    com::Ptr<TLERModelDef> Def;
    com::Ptr<TMessageLog> Log;
    std::vector<com::Ptr<TLERModel>> Models;

private:
    com::Ptr<IObjectManager> FSavedManager;
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> FAdvised;
};

} // namespace lertest
