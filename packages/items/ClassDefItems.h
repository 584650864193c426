#pragma once
// Makes package files read the items that describe scripting classes and forms: partial form
// definitions, external class definitions, custom edit-object definitions, scripting extensions,
// default-values containers and available object types (object types 102, 103, 109, 111, 112, 114).

void RegisterClassDefItemClasses();
void UnregisterClassDefItemClasses();
