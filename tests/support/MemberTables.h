#pragma once
// Reading a scripting class's registered members in tests, for comparing them with tables of rows:
// the members in member-list order, a function's parameters and a property's attribute codes.

#include "platform/com/Guid.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace testsupport {

using ParamRow = std::pair<QString, std::uint8_t>;

// Every member of the object's class, inherited ones included.
inline std::vector<com::Ptr<IQuilAOMember>> MembersOf(TQuilAO& object)
{
    std::vector<com::Ptr<IQuilAOMember>> members;
    const auto list = object.GetClassDef()->GetMemberList();
    for (int i = 0; i < list->GetCount(); ++i)
        members.push_back(com::Query<IQuilAOMember>(list->Get(i)));
    return members;
}

// The members the object's own class registers.
inline std::vector<com::Ptr<IQuilAOMember>> OwnMembersOf(TQuilAO& object)
{
    std::vector<com::Ptr<IQuilAOMember>> members;
    for (const auto& member : MembersOf(object))
        if (!member->GetInherited()) members.push_back(member);
    return members;
}

// The index of the first member of that name; the count when there is none.
inline size_t IndexOfMember(const std::vector<com::Ptr<IQuilAOMember>>& members, const QString& name)
{
    size_t i = 0;
    while (i < members.size() && members[i]->GetName() != name)
        ++i;
    return i;
}

// A function's or procedure's parameters: name and data type.
inline std::vector<ParamRow> ParamsOf(IUnknown* member)
{
    std::vector<ParamRow> rows;
    const auto invoke = com::Query<IQuilAOInvokeMember>(member);
    const auto params = invoke ? invoke->GetParams() : nullptr;
    for (int p = 0; params && p < params->GetCount(); ++p)
        rows.emplace_back(params->GetParam(p)->GetName(), params->GetParam(p)->GetDataType());
    return rows;
}

// A property's attribute codes, in registration order.
inline std::vector<std::int32_t> AttributesOf(IUnknown* property)
{
    std::vector<std::int32_t> codes;
    const auto attributes = com::Query<_IPropertyAttributes>(property);
    for (int a = 0; attributes && a < attributes->GetAttributeCount(); ++a)
        codes.push_back(attributes->GetAttribute(a));
    return codes;
}

// One member as registered: name, kind, member id and, for functions and procedures, parameters.
struct MemberIdRow {
    const char* Name;
    std::int32_t Kind;
    const char* Guid;
    std::vector<ParamRow> Params;
};

// The rows stand in the member list in this order from position first on.
inline void ExpectMemberIdRows(const std::vector<com::Ptr<IQuilAOMember>>& members, size_t first,
                               const std::vector<MemberIdRow>& expected)
{
    ASSERT_LE(first + expected.size(), members.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& row = expected[i];
        const auto& member = members[first + i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(member->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(member->GetKind(), row.Kind);
        EXPECT_EQ(com::GuidToString(member->GetId()), QString::fromLatin1(row.Guid));
        if (row.Kind != QuilAOMemberKind::Property) {
            EXPECT_EQ(ParamsOf(member.get()), row.Params);
        }
    }
}

// One property as registered: name, data type, caption, attribute codes and whether it is read-only.
struct PropertyRow {
    const char* Name;
    std::uint8_t Type;
    const char* Caption;
    std::vector<std::int32_t> Attributes;
    bool ReadOnly;
};

// The members from position first on are exactly these properties, in this order.
inline void ExpectPropertyRows(const std::vector<com::Ptr<IQuilAOMember>>& members, size_t first,
                               const std::vector<PropertyRow>& expected)
{
    ASSERT_LE(first, members.size());
    ASSERT_EQ(members.size() - first, expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& row = expected[i];
        SCOPED_TRACE(row.Name);
        const auto property = com::Query<IQuilAOProperty>(members[first + i]);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(property->GetDataType() & 0x7F, row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
    }
}

} // namespace testsupport
