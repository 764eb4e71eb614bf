// What the companion display and the graphics setting's preview show, on a portrait window showing
// the whole 720 x 1280 design: Orange standing in the in-run display's companion anchor; and the
// preview under either choice: pretty, the figure's shadow on the floor, the lamp's sparks and the
// wall's slanted stripes drawn finer than two pixels; fast, none of the three, the view in blocks
// of two by two pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/ScreenshotSupport.h"

namespace Testing {

// Orange's fur, lit or in the shade; the floors' woods and lamps are browner or paler.
inline bool OrangeFur(Rgb p) { return p.r > 200 && p.g > 90 && p.g < 170 && p.b < 60 && p.r > p.g + 70; }
inline bool NotOrangeFur(Rgb p) { return !OrangeFur(p); }
// Where the companion stands: the middle of the anchor, left under the player's status.
inline constexpr Area ANCHOR{0.085, 0.215, 0.15, 0.255};

namespace PreviewDetail {
// The pale floor, lit, and darkened under the figure's shadow.
inline bool PaleFloor(Rgb p) { return p.Luminance() > 175; }
inline bool Shaded(Rgb p) { return p.Luminance() < 165 && p.Luminance() > 60; }
// Sparks blended over the wall, orange to red; the wall is violet.
inline bool Spark(Rgb p) { return p.r > 150 && p.r > p.b + 40 && p.g < p.r; }
inline bool NotSpark(Rgb p) { return !Spark(p); }

inline constexpr Area STRIPES{0.08, 0.26, 0.55, 0.36};
inline constexpr Area UNDER_THE_FEET{0.3, 0.645, 0.45, 0.648};
inline constexpr Area SPARKS{0.68, 0.24, 0.9, 0.33};
inline constexpr Area OPEN_FLOOR{0.03, 0.6, 0.1, 0.64};
}  // namespace PreviewDetail

inline void ExpectPrettyPreview(const Engine::Texture& shot) {
    using namespace PreviewDetail;
    ExpectProbesHold(shot, {
                               {"the figure's shadow on the floor under its feet", UNDER_THE_FEET, Shaded, 0.8},
                               {"the lamp's sparks", SPARKS, Spark, 0.01},
                               {"the pale floor beyond the shadow", OPEN_FLOOR, PaleFloor},
                           });
    EXPECT_GT(MixedBlocks(shot, STRIPES), 0.03) << "the stripes' slanted edges cut through blocks";
}

inline void ExpectFastPreview(const Engine::Texture& shot) {
    using namespace PreviewDetail;
    ASSERT_EQ(shot.width() % 2, 0);
    ASSERT_EQ(shot.height() % 2, 0);
    ExpectProbesHold(shot, {
                               {"no shadow under its feet", UNDER_THE_FEET, PaleFloor},
                               {"no sparks", SPARKS, NotSpark},
                               {"the pale floor", OPEN_FLOOR, PaleFloor},
                           });
    EXPECT_EQ(MixedBlocks(shot, STRIPES), 0.0) << "every pixel of the view is drawn twice each way";
}

}  // namespace Testing
