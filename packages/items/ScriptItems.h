#pragma once
// Makes package files read script folders, scripts and macros (object types 104, 105, 121).

void RegisterScriptItemClasses();
void UnregisterScriptItemClasses();
