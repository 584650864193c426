#pragma once
// The constants that scripts define ("DefConst") and read back by name. A script engine hands out a
// dispatch id per constant name and reads the value by the constant's id, so ids come from one
// counter shared by text and integer constants: an id names exactly one constant.
//
// Names are compared with only a to z upper-cased. The first constant of a name wins: defining a
// name again appends another constant that no look-up by name ever finds.

#include "platform/com/AutoObject.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

struct IConstantProxy : virtual IUnknown {
    ZMR_INTERFACE("{47D800A7-9035-4634-8307-8B253DF68DE0}")
    virtual void AddText(const QString& name, const QString& value) = 0;
    virtual void AddInteger(const QString& name, std::int32_t value) = 0;
    // 0 when no integer constant has the name.
    virtual std::int32_t GetIntegerValue(const QString& name) = 0;
    // Empty when no text constant has the name.
    virtual QString GetTextValue(const QString& name) = 0;
    virtual std::int32_t GetIntegerValueById(std::int32_t id) = 0;
    virtual QString GetTextValueById(std::int32_t id) = 0;
    virtual bool Exists(const QString& name) = 0;
    virtual bool IsText(const QString& name) = 0;
    virtual bool IsInteger(const QString& name) = 0;
    virtual bool ExistsId(std::int32_t id) = 0;
    virtual bool IsTextId(std::int32_t id) = 0;
    virtual bool IsIntegerId(std::int32_t id) = 0;
    // The id of the integer constant of the name, else of the text constant; -1 when neither exists.
    virtual std::int32_t GetId(const QString& name) = 0;
};

struct TConstantRecord {
    QString Name;
    std::int32_t Id = 0;
};

struct TConstantRecordStr : TConstantRecord {
    QString Value;
};

struct TConstantRecordInt : TConstantRecord {
    std::int32_t Value = 0;
};

class TConstantProxy : public com::AutoObject, public IConstantProxy {
public:
    void AddText(const QString& name, const QString& value) override;
    void AddInteger(const QString& name, std::int32_t value) override;
    std::int32_t GetIntegerValue(const QString& name) override;
    QString GetTextValue(const QString& name) override;
    std::int32_t GetIntegerValueById(std::int32_t id) override;
    QString GetTextValueById(std::int32_t id) override;
    bool Exists(const QString& name) override { return IsInteger(name) || IsText(name); }
    bool IsText(const QString& name) override;
    bool IsInteger(const QString& name) override;
    bool ExistsId(std::int32_t id) override { return IsIntegerId(id) || IsTextId(id); }
    bool IsTextId(std::int32_t id) override { return FTextById.contains(id); }
    bool IsIntegerId(std::int32_t id) override { return FIntegerById.contains(id); }
    std::int32_t GetId(const QString& name) override;

    const std::vector<TConstantRecordStr>& TextConstants() const { return FTextConstants; }
    const std::vector<TConstantRecordInt>& IntegerConstants() const { return FIntegerConstants; }
    std::int32_t NextId() const { return FNextId; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Position in its list of the first constant of each upper-cased name, and of each id; the lists
    // only grow, so positions stay valid.
    using NameIndex = QHash<QString, std::size_t>;
    using IdIndex = QHash<std::int32_t, std::size_t>;

    std::vector<TConstantRecordStr> FTextConstants;
    std::vector<TConstantRecordInt> FIntegerConstants;
    std::int32_t FNextId = 0;
    NameIndex FTextByName;
    NameIndex FIntegerByName;
    IdIndex FTextById;
    IdIndex FIntegerById;
};
