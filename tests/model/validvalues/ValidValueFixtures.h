#pragma once
// Valid values as an owner keeps them: a test model of the diagram kind with a stored list
// "Attributes" of attributes, each holding its valid-values object in owned-objects slot 0 as the
// stored property "ValidValues". The model is saved and loaded through the model file formats.

#include "tests/model/DiagramFileFixture.h"

#include "core/QuilInterfaceList.h"
#include "model/validvalues/ValidValue.h"
#include "model/validvalues/ValidValueClasses.h"
#include "model/validvalues/ValidValueEnumerationItem.h"
#include "model/validvalues/ValidValueRange.h"
#include "model/validvalues/ValidValues.h"

#include <QLocale>

#include <clocale>
#include <string>

namespace validvaluetest {

constexpr std::int32_t kAttributeType = 6790;

class TVVAttributeFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TVVAttributeFactory, TModelObjectFactory, "VVAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TVVAttribute : public TModelObject {
public:
    TVVAttribute(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TVVAttributeFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kAttributeType; }
    QString GetObjectTypeName() override { return QStringLiteral("Attribute"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IValidValues> GetValidValues();
    void SetValidValues(IQuilBase* values);
};

class TVVModelFactory : public modelxmltest::TWSFileModelFactory {
    ZMR_QUILAO_FACTORY(TVVModelFactory, modelxmltest::TWSFileModelFactory, "VVModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TVVModel : public modelxmltest::TWSFileModel {
public:
    TVVModel(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TVVModelFactory::StaticClass();
    }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IQuilList> GetAttributes() { return FAttributes; }
    // A new attribute with new valid values of the type (1058 to 1061).
    com::Ptr<IValidValues> NewValidValues(std::int32_t valuesType);
    bool IsIndexed(IUnknown* object);

private:
    com::Ptr<IQuilList> FAttributes;
};

// A locale with a decimal comma for Qt and, where the system has one, for the C library.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    QLocale FQt;
    std::string FC;
};

class ValidValueTest : public modelxmltest::DiagramFileTest {
protected:
    void SetUp() override;

    // A new model as the application makes one.
    com::Ptr<TVVModel> NewModel();
    QString PathOf(const QString& name) const;

    QString Folder;
};

// The typed faces of an object.
template <class T> com::Ptr<T> As(IUnknown* object)
{
    return com::Query<T>(object);
}
template <class T, class U> com::Ptr<T> As(const com::Ptr<U>& object)
{
    return com::Query<T>(object);
}

} // namespace validvaluetest
