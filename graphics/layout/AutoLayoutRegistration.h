#pragma once
// Hands the layout engines to the workspaces (run once at start-up).

void RegisterAutoLayoutEngines();
