#pragma once
// One remembered message box of the application settings: the message id, the caption under which
// the user sees it listed, whether the box is no longer shown and the answer given in its place.

#include "model/Base.h"

#include <QString>

#include <cstdint>

inline constexpr std::int32_t QuilMessageBoxConfigObjectType = 1010;

// Its id is the name-based GUID of "IQuilMessageBoxConfig".
struct IQuilMessageBoxConfig : virtual IUnknown {
    ZMR_INTERFACE("{3A996C70-868B-5379-9EC9-706196117635}")
    virtual std::int32_t GetDialogIndex() = 0;
    virtual void SetDialogIndex(std::int32_t index) = 0;
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual bool GetNotVisible() = 0;
    virtual void SetNotVisible(bool notVisible) = 0;
    virtual std::int32_t GetResultType() = 0;
    virtual void SetResultType(std::int32_t resultType) = 0;
};

class TQuilMessageBoxConfigFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TQuilMessageBoxConfigFactory, TBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilMessageBoxConfig : public TBase, public virtual IQuilMessageBoxConfig {
public:
    TQuilMessageBoxConfig(IQuilBase* owner, const QByteArray& scriptClassName);

    void Initialize() override;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilMessageBoxConfigFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return QuilMessageBoxConfigObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Message Box Config"); }
    QString GetDefaultObjectName() override { return QStringLiteral("QuilMessageBoxConfig"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TQuilMessageBoxConfig); }

    std::int32_t GetDialogIndex() override { return FDialogIndex; }
    void SetDialogIndex(std::int32_t index) override { FDialogIndex = index; }
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    bool GetNotVisible() override { return FNotVisible; }
    void SetNotVisible(bool notVisible) override { FNotVisible = notVisible; }
    std::int32_t GetResultType() override { return FResultType; }
    void SetResultType(std::int32_t resultType) override { FResultType = resultType; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool FNotVisible = false;
    QString FCaption;
    std::int32_t FDialogIndex = 0;
    std::int32_t FResultType = 0;
};
