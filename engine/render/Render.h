// The render folder: what the player sees of the 3D scene and the 2D overlay drawn over it.
//
// It owns meshes (built-in shapes and meshes built at run time), materials with the named
// properties the game sets ("_Color", "_MainTex", "_Fill", "_Frame", the "_EMISSION" keyword) on
// a few built-in shaders, textures from PNG files or pixels with read-back and PNG encoding, the
// renderer components (meshes, sprites, particles, text in the scene), cameras, lights,
// projectors (blob shadows, projected pictures), the scene-wide ambient light, fog and sky, the
// 2D overlay the UI submits to, the engine's fonts and the glyph atlas that scene text and UI text
// share, and the window or offscreen surface frames are drawn into. Without a GL context the null
// device stands in: the same components, materials, textures and per-camera callbacks run, and
// only the draw calls are left out.
//
// Limits: forward rendering with up to Graphics::MAX_LIGHTS lights per view, no shadow maps (a
// projector's blob stands in), no post-processing, text left-to-right from TrueType faces;
// textures are RGBA8 and at most 8192 pixels on a side; shaders are the built-in ones, chosen by
// name.
//
// Timing: everything is drawn in the render phase of the frame (after LateUpdate), once per
// frame, by the hook Graphics::Install adds: cameras in depth order, each with its pre- and
// post-render callbacks, then the overlay batches submitted before it. Particles advance in
// Update. Main thread only, except that textures may be made and dropped on any thread.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
