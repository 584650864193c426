#pragma once
// The faces of stored procedures, functions and triggers.

#include "physical/PERIntf.h"

#include <QString>

struct IPERStoredProcedure : virtual IQuilBase {
    ZMR_INTERFACE("{430620D2-76BF-4F5A-B34E-3C49ECF4C2FB}")
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    virtual com::Ptr<IPERSchema> GetSchema() = 0;
    virtual void SetSchema(IPERSchema* schema) = 0;
    // A user.
    virtual com::Ptr<IQuilBase> GetDbOwner() = 0;
    virtual void SetDbOwner(IQuilBase* user) = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
};

// The same operations as a stored procedure's.
struct IPERFunction : virtual IQuilBase {
    ZMR_INTERFACE("{90EA4041-4412-4A9C-86B1-1841AD4E33A6}")
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    virtual com::Ptr<IPERSchema> GetSchema() = 0;
    virtual void SetSchema(IPERSchema* schema) = 0;
    virtual com::Ptr<IQuilBase> GetDbOwner() = 0;
    virtual void SetDbOwner(IQuilBase* user) = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
};

struct IPERTrigger : virtual IQuilBase {
    ZMR_INTERFACE("{F0A3F956-A3D0-4660-9783-DAC65982E38C}")
    virtual QString GetSQL() = 0;
    virtual void SetSQL(const QString& text) = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
};
