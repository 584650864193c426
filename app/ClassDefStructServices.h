#pragma once
// Class-definition structures in the program: the registered object types of the application, the
// temporary objects that the described objects make for each class they can own, and the
// object-type selections of the packages over the structures of models and their objects.

void InstallApplicationClassDefStructs();
void UninstallApplicationClassDefStructs();
