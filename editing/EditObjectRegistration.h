#pragma once
// Registers the edit objects of the objects every model shares (notes, to-do items, categories,
// the title, graphic objects, workspace pages, verificators, code generators) and of projects with
// the model's edit-object factories (model/EditObjectFactories.h), so that
// TModel::CreateEditObjectById, the model's list edit objects and TProject::CreateEditObject reach
// them. The program calls Install once at start-up, Uninstall when it ends.

void InstallEditObjectFactories();
void UninstallEditObjectFactories();
