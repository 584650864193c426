#pragma once
// Makes package files read script folders, scripts and macros (object types 104, 105, 121), and
// templates and template links (122, 107).

void RegisterScriptItemClasses();
void UnregisterScriptItemClasses();
