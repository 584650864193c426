#pragma once
// Hands the layout engines to the workspaces (run once at start-up; running it again is harmless).
// The settings hooks of AutoLayoutServices() are the application's to fill.

void RegisterAutoLayoutEngines();
