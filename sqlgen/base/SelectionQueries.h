#pragma once
// Questions a DDL generator puts to its selection of object types and properties: is a class's
// property chosen for creating or dropping, and which keys. Values compare exactly.

#include "platform/com/Object.h"

#include <QString>

struct ISelectedOTPs;
struct ISelectedOTPsProperty;
struct IQuilBase;

// The entry of the class and property; nil when the selection, the class or the property is missing.
com::Ptr<ISelectedOTPsProperty> FindSelectedProperty(ISelectedOTPs* selection, const QString& className,
                                                     const QString& propertyName);

bool IsCreateSelected(ISelectedOTPs* selection, const QString& className, const QString& propertyName);
bool IsDropSelected(ISelectedOTPs* selection, const QString& className, const QString& propertyName);
bool IsCreateAnyKeysSelected(ISelectedOTPs* selection, const QString& className);
bool IsCreatePrimaryKeysSelected(ISelectedOTPs* selection, const QString& className);
bool IsCreateAlternateKeysSelected(ISelectedOTPs* selection, const QString& className);
bool IsDropAnyKeysSelected(ISelectedOTPs* selection, const QString& className);
bool IsDropPrimaryKeysSelected(ISelectedOTPs* selection, const QString& className);
bool IsDropAlternateKeysSelected(ISelectedOTPs* selection, const QString& className);
// On "Triggers" of the class of the model's first table, else of its first view.
bool IsDropTriggersSelected(ISelectedOTPs* selection, IQuilBase* model);
