#pragma once
// The walk over the membership graph of users and groups that the edit objects lock along.

#include "platform/com/Com.h"

#include <functional>

struct IQuilBase;

// Visits every user or group above (upwards: along Parents) or below (along Children) start, depth
// first and each before those beyond it; with includeStart start first. Every object is visited
// once however many paths lead to it; skip (the edited object) is never visited, and a membership
// cycle ends the walk.
void ForEachRelated(IQuilBase* start, bool upwards, bool includeStart, const GUID& skip,
                    const std::function<void(IQuilBase*)>& visit);
