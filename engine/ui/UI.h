// Retained-mode UI: documents, style sheets, flex layout, pointer events and 2D drawing.
//
// What it owns: element trees built from XML documents (DocumentAsset, UIDocument), a CSS subset
// with classes, inheritance, custom properties and transitions (StyleSheet, InlineStyle), flex
// layout with panel scaling and the safe area (Panel), pointer events from fingers and the mouse
// with bubbling, capture and multi-touch (Events), labels, buttons, text fields and images, a 2D
// painter for custom elements (Painter2D), text with the engine's fonts (engine/render/Font.h), and the draw list
// the renderer's overlay shows (OverlayPresenter).
//
// Limits: no auto margins, gaps or baseline alignment in layout; no anti-aliasing of painted
// shapes; text is left-to-right with breaks at spaces; inherited properties do not animate into
// children; a rounded border with sides of different colours takes the top colour.
//
// Frame timing: input listeners deliver fingers and the mouse at the begin-frame phase (event
// callbacks run then); after every Update, each panel resolves styles, advances transitions in
// unscaled time, lays out, sends geometry and custom-style notifications and hands its draw list
// to the presenter before the render phase draws; at the render phase it lays out again whatever
// changed since, so bounds and resolved styles read in EndOfFrame routines are this frame's.
// Trees dropped by a hidden document are freed at the panel's next update.
#pragma once

#include "engine/ui/Automation.h"
#include "engine/ui/Button.h"
#include "engine/ui/DocumentAsset.h"
#include "engine/ui/ElementTypes.h"
#include "engine/ui/Events.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InlineStyle.h"
#include "engine/ui/Painter2D.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Picture.h"
#include "engine/ui/StyleSheet.h"
#include "engine/ui/TextElement.h"
#include "engine/ui/TextField.h"
#include "engine/ui/UIDocument.h"
#include "engine/ui/VisualElement.h"
