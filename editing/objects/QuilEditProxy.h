#pragma once
// The base of edit proxies: a model object without owner that stands for a model object inside an
// edit session (a foreign key in a table's dialog, the model title, a physical object in a grid).
// It presents the scripting class, the root and the name generation of the object it stands for;
// subclasses add the kind's interfaces and keep or forward its values. Releasing its references
// breaks the cycle proxy - edit object - form.

#include "model/ModelObject.h"

struct IQuilEditObject;

class TQuilEditProxy : public TModelObject {
public:
    // wrapped: the object the proxy stands for; editObject: the edit object that made it.
    TQuilEditProxy(IQuilBase* wrapped, IQuilEditObject* editObject, const QByteArray& scriptClassName);
    ~TQuilEditProxy() override;

    // The factory class of the wrapped object.
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    // The wrapped object's root, although the proxy has no owner.
    com::Ptr<IQuilBase> GetRoot() override;
    QString GenerateNameInRoot(IQuilBase* object) override;
    void ReleaseReferences() override;
    QString GetObjectTypeName() override { return QStringLiteral("Edit Proxy"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilBase> GetWrappedObject() { return FWrapped; }
    com::Ptr<IQuilEditObject> GetEditObject();

protected:
    com::Ptr<IQuilBase> FWrapped;
    com::Ptr<IUnknown> FEditObject;
};
