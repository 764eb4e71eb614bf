// Every event of the bus, one line each, and the one place an event is declared:
//
//     BUS_EVENT(event, raising operation, (parameter type, parameter name)...)
//
// From this line EventEmitter.h declares the event and its raising operation, and EventEmitter.cpp
// defines both, with the event's name and its parameters' names for the "bus" trace and the test
// recorders. Adding an event is adding a line here. Included only by those two files, with BUS_EVENT
// defined; a parameter type holds no comma (the sight map is EventEmitter::TargetsMap).
#ifndef BUS_EVENT
#error "define BUS_EVENT(event, emit, ...) before including the list of bus events"
#endif

// clang-format off

// Input: touches and keys turned into movement and camera turns. Vector3 inputs are -1..1 per axis.
BUS_EVENT(OnRotationStart, EmitRotationStart)
BUS_EVENT(OnRotation, EmitRotation, (Engine::Vector3, value))  // x from vertical drag, y from horizontal, z 0
// one turn step of the two-leg walker
BUS_EVENT(OnRotationContinuous, EmitRotationContinuous, (Engine::Vector3, value))
BUS_EVENT(OnMovement, EmitMovement, (Engine::Vector3, value))  // (x, 0, z); zero on release

// The one way to ask for a new game-flow state.
BUS_EVENT(OnStateChange, EmitStateChange, (Types::State, state))

BUS_EVENT(OnMachineReach, EmitMachineReach, (bool, inReach))  // nothing raises it

// On-screen sticks. Tap positions and raw offsets in screen pixels; Norm is a unit direction.
BUS_EVENT(OnRightTap, EmitRightTap, (Engine::Vector2, vec))
BUS_EVENT(OnRightJoystickMovement, EmitRightJoystickMovement, (Engine::Vector2, vec))
BUS_EVENT(OnRightJoystickMovementNorm, EmitRightJoystickMovementNorm, (Engine::Vector2, vec))
BUS_EVENT(OnRightUntap, EmitRightUntap)
BUS_EVENT(OnLeftTap, EmitLeftTap, (Engine::Vector2, vec))
BUS_EVENT(OnLeftJoystickMovement, EmitLeftJoystickMovement, (Engine::Vector2, vec))
BUS_EVENT(OnLeftJoystickMovementNorm, EmitLeftJoystickMovementNorm, (Engine::Vector2, vec))
BUS_EVENT(OnLeftUntap, EmitLeftUntap)

// Interaction. OnInteract reaches press-to-use objects; the id variants the controlled character.
BUS_EVENT(OnInteract, EmitInteract)
BUS_EVENT(OnInteractWithId, EmitInteractWithId, (int, id))
BUS_EVENT(OnCancelInteractWithId, EmitCancelInteractWithId, (int, id))
BUS_EVENT(OnMachineCountSet, EmitMachineCountSet)
BUS_EVENT(OnWarning, EmitWarning, (Engine::Vector3, pos))  // world position of the noise
BUS_EVENT(OnHeartsUpdate, EmitHeartsUpdate)
BUS_EVENT(OnBoxReach, EmitBoxReach, (bool, val))  // nothing raises it
BUS_EVENT(OnBatteriesUpdate, EmitBatteriesUpdate)  // nothing raises it
BUS_EVENT(OnReach, EmitReach, (bool, val))  // true when an interactable came within reach, false when it left

// Machines and skill checks.
BUS_EVENT(OnCheckResult, EmitCheckResult, (Types::CheckResult, val))  // nothing raises it
BUS_EVENT(OnCheckGradeReset, EmitCheckGradeReset)
// The overlay's button pressed during a check; the machine whose check runs takes it.
BUS_EVENT(OnCheckTap, EmitCheckTap)
// grade 0..3 (F, C, B, A); oilBonus: percent of the machine's oil; progressBonus: percent of the next step.
BUS_EVENT(OnCheckGrade, EmitCheckGrade, (int, grade), (int, oilBonus), (int, progressBonus))
BUS_EVENT(OnPickup, EmitPickup, (Types::Pickup, type), (int, value))  // value: amount gained
BUS_EVENT(OnOilChange, EmitOilChange)
BUS_EVENT(OnOilAttack, EmitOilAttack)

// The two-leg walker's body.
BUS_EVENT(OnCollide, EmitCollide)
BUS_EVENT(OnRoll, EmitRoll)

// Character picking and specials.
BUS_EVENT(OnPrevCharacter, EmitPrevCharacter)
BUS_EVENT(OnNextCharacter, EmitNextCharacter)
BUS_EVENT(OnCharacterSet, EmitCharacterSet)
BUS_EVENT(OnSpecialAvailableSet, EmitSpecialAvailableSet)
BUS_EVENT(OnSpecial, EmitSpecial)
BUS_EVENT(OnLightToggle, EmitLightToggle)

BUS_EVENT(OnCheckToggle, EmitCheckToggle, (Types::CheckType, check), (bool, isEnabled))
BUS_EVENT(OnCheckEffect, EmitCheckEffect, (Types::CheckType, check), (int, chainI), (bool, success))  // chainI 1..3

// Online services.
BUS_EVENT(OnAuthStateChange, EmitAuthStateChange, (Types::AuthState, state))
BUS_EVENT(OnScoreSubmitStateChange, EmitScoreSubmitChange, (Types::ScoreSubmitState, state))

// Wardrobe, items and debuffs.
BUS_EVENT(OnWardrobeExit, EmitWardrobeExit)
BUS_EVENT(OnWardrobeAlteredEnter, EmiWardrobeAlteredEnter, (Engine::GameObject*, alteredObj), (Engine::GameObject*, wardrobeObj))
BUS_EVENT(OnItemsUpdate, EmitItemsUpdate)
// owner: the controlled character
BUS_EVENT(OnItemUse, EmitItemUse, (Types::Items, item), (Engine::GameObject*, owner))
BUS_EVENT(OnItemEffect, EmitItemEffect, (Types::Items, value))
BUS_EVENT(OnDebuffEffect, EmitDebuffEffect, (Types::Debuff, value))
BUS_EVENT(OnPreviewItemSet, EmitPreviewItemSet)
BUS_EVENT(OnDebuff, EmitDebuff, (Types::Debuff, val), (int, id))

// Sounds.
BUS_EVENT(OnAttackSound, EmitAttackSound)
BUS_EVENT(OnChordSound, EmitChordSound)
BUS_EVENT(OnSound, EmitSound, (Types::SClip, value))
BUS_EVENT(OnSoundTargeted, EmitSoundTargeted, (Types::SClip, value), (int, id))

// Characters: sucking, running, sight, hits and falls. id: the interactable touched.
BUS_EVENT(OnTrySuckItem, EmitTrySuckItem, (Engine::GameObject*, sucker), (int, id))
BUS_EVENT(OnToggleRun, EmitToggleRun)
// watcherId: the altered character
BUS_EVENT(OnEyesUpdate, EmitEyesUpdate, (int, watcherId), (const EventEmitter::TargetsMap&, targetsMap), (Types::AlteredName, altered))
// attackerId -1 when nobody attacked (a freeze); attack: hearts to take.
BUS_EVENT(OnAttack, EmitAttack, (int, attackerId), (int, targetId), (Types::AttackType, type), (int, attack))
BUS_EVENT(OnAttackEffect, EmitAttackEffect)
BUS_EVENT(OnScare, EmitScare, (int, id))  // id: the attacker
BUS_EVENT(OnCoinUpdate, EmitCoinsUpdate)
BUS_EVENT(OnBananaFall, EmitBananaFall, (int, ownerId), (int, fallingId))  // who laid the peel, who slipped
BUS_EVENT(OnCounterShow, EmitCounterShow, (Types::Counter, counter))

// Sessions and floors.
BUS_EVENT(OnSessionExit, EmitSessionExit)
BUS_EVENT(OnMachineFinish, EmitMachineFinish)
BUS_EVENT(OnDebugMpExit, EmitDebugMpExit)
BUS_EVENT(OnDownedUpdate, EmitDownedUpdate)
BUS_EVENT(OnSessionKeySet, EmitSessionKeySet)  // nothing raises it
BUS_EVENT(OnDespawn, EmitDespawn, (Engine::GameObject*, value))  // the interactable to take away
BUS_EVENT(OnRestrictInteract, EmitRestricInteract, (Engine::GameObject*, value))  // the interactable used
BUS_EVENT(OnModsUpdate, EmitModsUpdate)
BUS_EVENT(OnJump, EmitJump)

// Networked flags of single characters changed.
BUS_EVENT(OnChordyPlaying, EmitChordyPlaying, (int, id))
BUS_EVENT(OnRazzyHiding, EmitRazzyHiding, (int, id))
BUS_EVENT(OnSamHeartsUpdate, EmitSamHeartsUpdate, (int, id))
BUS_EVENT(OnSsanikLeftLegMoving, EmitSsanikLeftLegMoving, (int, id))
BUS_EVENT(OnSsanikRightLegMoving, EmitSsanikRightLegMoving, (int, id))

BUS_EVENT(OnDoorOpen, EmitDoorOpen)
BUS_EVENT(OnDoorClose, EmitDoorClose)
BUS_EVENT(OnFloorChanged, EmitFloorChanged)
BUS_EVENT(OnFinishedMachinesSet, EmitFinishedMachinesSet)
BUS_EVENT(OnDebugNextLevel, EmitDebugNextLevel)
BUS_EVENT(OnDashEffect, EmitDashEffect, (int, id))

// Skins and their textures; skin None means the character's custom skin.
BUS_EVENT(OnTextureDownload, EmitTextureDownload, (Types::CharacterName, character), (Types::Skin, skin))
BUS_EVENT(OnTextureUpload, EmitTextureUpload, (Types::CharacterName, character), (Types::Skin, skin))
BUS_EVENT(OnSkinSet, EmitSkinSet)
BUS_EVENT(OnTextureSaved, EmitTextureSaved, (const std::string&, path))  // where the image was written

// Daily-task counters. floor: the floor reached, counted from 1.
BUS_EVENT(OnTryIncCharacterFloorCounter, EmitTryIncCharacterFloorCounter, (Types::CharacterName, character), (int, floor))
BUS_EVENT(OnTryIncAlteredEvadeCounter, EmitTryIncAlteredEvadeCounter, (Types::AlteredName, altered))
BUS_EVENT(OnTryIncItemCollectedCounter, EmitTryIncItemCollectedCounter, (Types::Items, item))
BUS_EVENT(OnTryIncRoomFinishedCounter, EmitTryIncRoomFinishedCounter, (int, room))  // a Types::Rooms value
BUS_EVENT(OnDailyCounterShow, EmitDailyCounterShow)
BUS_EVENT(OnStarEffect, EmitStarEffect, (Engine::Vector3, pos))  // the controlled character's position

BUS_EVENT(OnCelestiaSave, EmitCelestiaSave, (int, id))
BUS_EVENT(OnCelestiaLoad, EmitCelestiaLoad, (int, id))

// Cards and tutorial.
BUS_EVENT(OnCardsDraw, EmitCardsDraw)
BUS_EVENT(OnCardsPick, EmitCardsPick)
BUS_EVENT(OnRemoveOneTimeCards, EmitRemoveOneTimeCards)
BUS_EVENT(OnTutorialStageComplete, EmitTutorialStageCompleted)
BUS_EVENT(OnTutorialTargetSet, EmitTutorialTargetSet, (Engine::GameObject*, value))

// Ball challenge, story and overlays.
BUS_EVENT(OnEarthquake, EmitEarthquake)
BUS_EVENT(OnBrake, EmitBrake)
BUS_EVENT(OnBallRespawn, EmitBallRespawn)
BUS_EVENT(OnBallCheckpoint, EmitBallCheckpoint)
BUS_EVENT(OnCinematicFrameChange, EmitCinematicFrameChange)
BUS_EVENT(OnTrigger, EmitTrigger, (Types::Trigger, value))
BUS_EVENT(OnDialogNext, EmitDialogNext)
BUS_EVENT(OnHintNext, EmitHintNext)
// world position; scale (1, 1)
BUS_EVENT(OnEffect, EmitEffect, (Types::Effect, effect), (Engine::Vector3, position), (Engine::Vector2, scale))

// Battle pass, rooms pass and lobby.
BUS_EVENT(OnBpIndexSet, EmitBpIndexSet)
BUS_EVENT(OnBpRooomIndexSet, EmitBpRoomIndexSet)
BUS_EVENT(OnJoystickFade, EmitJoystickFade)
BUS_EVENT(OnLobbyFloorSet, EmitLobbyFloorSet)
BUS_EVENT(OnBpItemRender, EmitBpItemRender, (bool, value))  // true on entering a reward stand, false on leaving it
BUS_EVENT(OnRespawn, EmitRespawn, (Types::CharacterName, character))  // the character now chosen
BUS_EVENT(OnBpLevelUnlock, EmitBpLevelUnlock, (int, level))
BUS_EVENT(OnBpItemUnlock, EmitBpItemUnlocked, (Types::BpItem, item))  // each listener gets its own copy
BUS_EVENT(OnAnnounceRoom, EmitAnnounceRoom, (Types::Rooms, room))

// Companions. The spawn point is a fraction (0..1 per axis) of the in-run screen's panel.
BUS_EVENT(OnRabubuSpawnPoint, EmitRabubuSpawnPoint, (Engine::Vector2, value))
BUS_EVENT(OnRabubaMenuRender, EmitRabubaMenuRender)
BUS_EVENT(OnRabubaUnlock, EmitRabubaUnlocked)
// clang-format on
