#pragma once
// What dictionary types and domains share as carriers of a type choice: a platform data type, a
// user data type (and for domains a dictionary type) with two parameter values of their own.

#include "physical/PERBase.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERMembers.h"

// The platform data type, or its foreign-key migration type when asked and it has one.
com::Ptr<IPERDataType> PERTypeOrFkMigrate(IPERDataType* type, bool foreignKey);
// The text of a platform or user data type with the carrier's parameter values.
QString PERCarrierTypeText(IQuilBase* type, IPERDataTypeProvider* carrier);
// The text of a platform data type (or its foreign-key migration type) with the carrier's values.
QString PERCarrierPlatformTypeText(IPERDataType* type, bool foreignKey, IPERDataTypeProvider* carrier);
// The model's default data type with the parameter defaults that type declares (empty where it
// declares none); false and empty values when the model gives no type.
bool PERModelDefaultType(IQuilBase* object, com::Ptr<IPERDataType>& type, QString& param1, QString& param2);
// Clears a parameter the type does not declare; without a type both.
void PERClearUnusedParams(IQuilBase* type, QString& param1, QString& param2);
// The carrier's parameter value by index from 0; "Error" for any other index.
QString PERCarrierParamByIndex(std::int32_t index, const QString& param1, const QString& param2);
// Takes the model's default parameter values where the object has a model.
void PERApplyModelDefaultParams(IQuilBase* object, QString& param1, QString& param2);
// The to-do items of the source, where it has them, replace those of the list.
void PERCopyToDoItems(IQuilList* toDoItems, IQuilBase* source);

// ---- script members the carriers share ----------------------------------------------------------

// "GetDataTypeAsText": a package script of this name answers first; its own call of the member
// lands here.
template <class Face, QString (Face::*Text)(IUnknown*, bool)>
void PERCarrierTypeAsText(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    const QString name = QStringLiteral("GetDataTypeAsText");
    if (!factory->RunningMethodNames().contains(name)) {
        TQuilAO::InvokeScriptMethod(factory, name, call, result);
        return;
    }
    const auto generator = permembers::ArgAs<IUnknown>(call.Params[0]);
    result =
        QuilAOWideStringValue((permembers::FaceOf<Face>(call.Object).get()->*Text)(generator.get(), false));
}

// A reference property of the carrier's face.
template <class Face, class I, com::Ptr<I> (Face::*Get)()>
void PERGetCarrierRef(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = permembers::DispatchOf((permembers::FaceOf<Face>(object).get()->*Get)());
}

template <class Face, class I, void (Face::*Set)(I*)>
void PERSetCarrierRef(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (permembers::FaceOf<Face>(object).get()->*Set)(permembers::ArgAs<I>(value).get());
}
