#pragma once
// Free functions for program code that works with the properties of scripting objects: linking an
// object into an object-valued or list-valued property, finding properties, and reading a property
// value from an XML node with a logged fallback to its default.

#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"

#include "platform/msxml/Document.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A list property (attribute 2) gets object appended to its list; any other property gets it as
// its value.
void LinkObjectToProperty(IQuilAOProperty* property, IQuilAO* owner, IUnknown* object);
// Takes object out of a list property's list, or empties an object-valued property.
void UnlinkObjectFromProperty(IQuilAOProperty* property, IQuilAO* owner, IUnknown* object);

// The property of the first entry whose nested structure is of the object type (its definition
// source's type first, then its own); nil when none is.
com::Ptr<IQuilAOProperty> FindPropertyForObjectType(IPropertyDefStructList* properties,
                                                    std::int32_t objectType);

// A reference property (dispatch, attribute 4) of that name of the object's class, newest
// registration first.
bool FindObjectProperty(IQuilAO* object, const QByteArray& memberName, com::Ptr<IQuilAOProperty>& property);

// Reads the child element `name` of node into value (which holds the default) as the given type.
// Texts in files are read the same in every locale: reals with a point, dates in ISO form (or
// d/M/yyyy). A missing element keeps the default and logs a warning; a text that does not convert
// raises rtl::EConvertError.
void ReadXmlPropertyValue(const QByteArray& name, const msxml::Node& node, std::uint8_t typeCode,
                          QuilAOVariant& value);

// The element names from below the document element down to node, separated by "/".
QString XmlNodePath(const msxml::Node& node);
// A value as text for messages: booleans as "0" or "-1", reals and dates locale-independent.
QString QuilAOValueToText(const QuilAOVariant& value);
