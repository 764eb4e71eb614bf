// The game's own scenario steps, on top of the built-in input steps.
#pragma once

#include "app/Scenario.h"

namespace App {

// {"expect": {"state": "Menu", "screen": "Menu"}, "within": 2} (each named check must hold; waits
// up to "within" seconds of unscaled time, 0 by default, and fails saying what was there instead;
// with "wary": m the player keeps clear, while it waits in the dark, of the altered characters in
// view nearer than m metres, as a wary walk does: KeepingClear),
// {"expect": {"field": "TotalMachines", "atLeast": 1}} (any GameState field of one number, flag,
// value name or text, by its name there, compared with "equals", or numbers with "atLeast" and
// "atMost" too; a field or value name the game does not know is refused when the file is checked),
// {"expect": {"label": "Floors", "text": "2"}} (a visible label of the shown screen reads exactly
// that text), {"expect": {"shows": "Alice"}} (some visible label of the shown screen, whichever,
// reads exactly that text; the failure lists what they read),
// {"request": "Store"} (raises the state request on the bus, as a button would) and {"tap": "Play"}
// (taps the first visible element of that name on the shown screen; fails listing the visible
// names when there is none), {"type": "eu-1A2B-345", "into": "ElevatorKeyField", "clear": true} (taps
// that text field on the shown screen and types the text key by key, a press a frame with Shift
// held for capitals, after emptying the field with a backspace a character when "clear" is true;
// only letters, digits, spaces, '-' and '=' can be typed; the result line gives the field's value;
// fails when the field is not there, the tap does not focus it or it loses the focus), {"read":
// "ElevatorKeyLabel", "within": 2} (a visible label's text as the player reads it off the screen,
// given on the result line; fails when the label is not shown or is empty once "within" seconds
// have passed), and the skill_check step below.
void RegisterGameSteps(Scenario& scenario);

// {"skill_check": "A", "within": 30} plays the next skill check of the machine being worked as a
// player does: it waits up to "within" seconds (30 by default) for a check to open, watches the
// dial's pointer and target, and taps the overlay's SkillCheck where the asked grade is earned (A:
// three taps on the mark; B: two on it and one near it; C: three near it; F: one off the zone;
// "miss": no tap, so the pointer runs off the bar). Done when the machine closes the check with the
// asked grade ("miss" earns F); its result line gives the grade, the taps and how far from the
// target each landed. Fails when no check opens in time, the work ends first, a tap lands on
// another element, or the machine grades otherwise.
// {"work": "A", "within": 120} works the machine being worked to its end, playing each check that
// opens on the way with that grade. Done once the machine is finished (online: once its shared flag
// has arrived), giving the machine, the checks played and, online, its network id; failed when the
// work is broken off first or the machine is not finished within "within" seconds. With "wary": m
// it leaves the machine by the overlay's Exit (not in the middle of a check, where there is none) as
// an altered character comes into view within m metres while the lights are off, as a cautious
// player does, and fails so.
void RegisterSkillCheckStep(Scenario& scenario);

// Taps the first visible element of that name on the shown screen, as the tap step does: a touch
// down and up at its centre. The details give the screen, where it tapped and, when another element
// lay on top there, what was hit.
StepStatus TapVisible(const std::string& name);

}  // namespace App
