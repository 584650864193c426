#pragma once
// Registers the edit objects of physical-model objects (users, groups, grants) with the model's
// edit-object factories for physical models, so that TModel::CreateEditObjectById reaches them. The
// program calls Install once at start-up, Uninstall when it ends.

void InstallPhysicalEditObjectFactories();
void UninstallPhysicalEditObjectFactories();
