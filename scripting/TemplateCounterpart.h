#pragma once
// Copying between trees of different definitions: the template that plays the part of an object's
// class template among another set of templates.

#include "platform/com/Com.h"

struct IBaseTemplate;
struct IBaseTemplateManager;

// When object's class definition stands for a base template, target's template of the same name
// (exact name, nothing created); nil otherwise, also for a nil target or object.
com::Ptr<IBaseTemplate> FindTemplateCounterpart(IBaseTemplateManager* target, IUnknown* object);
