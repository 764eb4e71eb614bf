// The engine's front door: what the engine itself registers before any scene loads. Today the
// "log" and "memory" trace categories; the UI's own element types are built in, and the other engine folders
// keep no registry of their own to fill.
#pragma once

namespace Engine {

// Safe to call again: every registration replaces its own earlier one.
void RegisterCore();

}  // namespace Engine
