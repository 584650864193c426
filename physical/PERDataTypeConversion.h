#pragma once
// The data-type conversion of one direction, from the models of one definition to those of another:
// a data type's conversion entry names a code (with default parameters) and alternative codes; the
// target type is the first of the target's data types whose own code is the same, ignoring case.
// The user's exceptions file may name another code for a data type toward a model definition. When
// no code finds one, a warning is logged and the target definition's default type is taken.
// Parameters that the target type takes are fitted into its range.
//
//     const auto conversion = Create<TConversionDTManager>(sourceDef, targetDef, targetDef->GetDataTypes());
//     conversion->ApplyToItemWithParams(sourceType->GetConversionDataType().get(), sourceType->GetId(),
//                                       column->GetDataTypeParam1(), column->GetDataTypeParam2(), column);

#include "core/QuilInterfacedObject.h"
#include "model/ConversionDataType.h"
#include "physical/PERIntf.h"

#include <QString>

#include <vector>

struct IModelDef;

// One user override of the conversion, an entry of the exceptions file: the data type of that id
// converts by Code toward the model definition (or, for a database type, the conversion script
// decides).
struct TConversionException {
    GUID IDDataType;
    GUID IDDestinationDatabaseType;
    GUID IDDestinationModelDefID;
    QByteArray Code;
    QString Param1;
    QString Param2;

    bool Matches(const GUID& dataTypeId, const GUID& databaseTypeId, const GUID& modelDefId) const;
};

// The exceptions file "DataTypeConversion.zxn" in the user's configuration folder.
QString GetConversionExceptionsFileName();
// A file that an earlier version kept in the program's folder moves to the configuration folder,
// unless one is there already.
void MoveConversionExceptionsFile();
// Appends the file's exceptions in file order; a missing or unreadable file adds none.
void LoadConversionExceptions(std::vector<TConversionException>& list);

struct TConvertResult {
    com::Ptr<IPERDataType> DataType;
    QString Param1;
    QString Param2;
};

struct IConversionDTManager : virtual IUnknown {
    ZMR_INTERFACE("{51F5E22A-EB75-5835-8B47-11E5C4E4A263}") // the name-based GUID of "IConversionDTManager"
    virtual void ConvertDataType(IConversionDataType* conversion, const GUID& dataTypeId,
                                 TConvertResult& result) = 0;
    // The item takes the converted type and the conversion's parameters, or param1 and param2
    // (fitted into the type's ranges) where the conversion gives none; false (nothing changed) when
    // no type results.
    virtual bool ApplyToItemWithParams(IConversionDataType* conversion, const GUID& dataTypeId,
                                       const QString& param1, const QString& param2,
                                       IPERDataTypeOwnerItem* item) = 0;
};

class TConversionDTManager : public TQuilInterfacedObject, public virtual IConversionDTManager {
public:
    // Message id of the warning that no type suits.
    static constexpr std::int32_t kNoSuitableTypeMessage = 1037;

    TConversionDTManager(IModelDef* inputModelDef, IModelDef* outputModelDef, IQuilList* outputDataTypes);

    void ConvertDataType(IConversionDataType* conversion, const GUID& dataTypeId,
                         TConvertResult& result) override;
    bool ApplyToItemWithParams(IConversionDataType* conversion, const GUID& dataTypeId, const QString& param1,
                               const QString& param2, IPERDataTypeOwnerItem* item) override;

    // The text limited to the range of the target's first (second) parameter when the text and both
    // bounds are integers; empty when the target takes no such parameter; unchanged without target.
    static QString FitParam1(IPERDataType* target, const QString& text);
    static QString FitParam2(IPERDataType* target, const QString& text);

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The first output data type whose conversion code is that code, ignoring case.
    com::Ptr<IPERDataType> FindTargetByCode(const QByteArray& code);
    com::Ptr<IPERDataType> GetDefaultTarget();
    // The first exception of the data type toward the output's database type, else toward the
    // output model definition; nil when none.
    const TConversionException* FindException(const GUID& dataTypeId) const;

    com::Ptr<IModelDef> FInputModelDef;
    com::Ptr<IModelDef> FOutputModelDef;
    com::Ptr<IQuilList> FOutputDataTypes;
    // A snapshot of the file taken when the manager is made.
    std::vector<TConversionException> FExceptions;
};
