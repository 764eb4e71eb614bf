// The platform folder: what the game needs from the device besides drawing, sound and input.
//
// It owns the player's profile on disk: where it lives (ProfileLocation: an explicit directory,
// else the XDG data home), the lock that gives the directory to one process (ProfileLock), the
// key-value preference store kept there (PreferenceStore: integers and texts in one SQLite file,
// written by an explicit Save that is durable when it returns), and the JSON text that saved maps
// and lists are kept as (Json). Failures come back as Result or Status; nothing here throws for an
// ordinary failure.
//
// Limits: one process and one thread (the main one) use a store at a time; everything is held in
// memory, which suits a profile of a few hundred entries and not a database. A file that cannot
// be read is set aside at open, never repaired and never deleted. Save blocks for the device's
// flush, a few milliseconds on flash: it belongs to user actions and game events, not to every
// frame.
#pragma once

#include "engine/core/Result.h"
#include "engine/platform/Json.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/ProfileLocation.h"
#include "engine/platform/ProfileLock.h"
