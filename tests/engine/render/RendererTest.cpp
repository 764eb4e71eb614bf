// Renderers' material slots: shared materials, per-renderer copies, replaced slots.
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace Engine;

// Renderers made on a clean engine world are asked for materials in two ways. Reading the shared
// material leaves the slot as it is, while material() and materials() put a private copy in a
// filled slot on first use and return that copy afterwards. The tests follow this by comparing
// pointers, then by changing a copy and reading the original.
class RendererTest : public Testing::RenderFixture {};

TEST_F(RendererTest, EachRendererStepsItsOwnCopyOfASharedEffectMaterial) {
    auto effect = Material::Create("SpriteSheet");
    auto* a = CreatePrimitive(PrimitiveType::Quad, "A", nullptr, effect)->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Quad, "B", nullptr, effect)->GetComponent<MeshRenderer>();

    auto mineA = a->material();
    auto mineB = b->material();
    mineA->SetInt("_Frame", 3);
    mineB->SetInt("_Frame", 6);
    EXPECT_NE(mineA, effect);
    EXPECT_NE(mineA, mineB);
    EXPECT_EQ(a->material(), mineA);  // made once, then kept
    // The copy has taken the slot, so even the shared getter now returns it instead of the effect.
    EXPECT_EQ(a->sharedMaterial(), mineA);
    EXPECT_EQ(a->material()->GetInt("_Frame"), 3);
    EXPECT_EQ(b->material()->GetInt("_Frame"), 6);
    EXPECT_EQ(effect->GetInt("_Frame"), 0);

    // Given the shared material again (the next run of a pooled effect), the next material()
    // is a fresh copy of it.
    effect->SetInt("_Columns", 4);
    a->SetSharedMaterial(effect);
    EXPECT_EQ(a->sharedMaterial(), effect);
    auto fresh = a->material();
    EXPECT_NE(fresh, effect);
    EXPECT_NE(fresh, mineA);
    EXPECT_EQ(fresh->GetInt("_Frame"), 0);
    // The copy is taken when material() is called, so it has the columns set just before and none
    // of the frame 3 written to the earlier copy.
    EXPECT_EQ(fresh->GetInt("_Columns"), 4);
}

TEST_F(RendererTest, ReplacingTheMaterialListKeepsTheCopiesThatStay) {
    auto body = Material::Create("Lit");
    auto face = Material::Create("Lit");
    auto sad = Material::Create("Lit");
    auto* r = CreatePrimitive(PrimitiveType::Sphere, "S", nullptr, body)->GetComponent<MeshRenderer>();
    r->SetSharedMaterials({body, face});
    auto own = r->material();  // slot 0 is now this renderer's copy

    // This list already holds the private copy in slot 0, so handing it back must not make the
    // renderer forget that the copy is its own.
    auto list = r->sharedMaterials();
    list[1] = sad;
    r->SetSharedMaterials(list);
    EXPECT_EQ(r->sharedMaterials()[1], sad);
    EXPECT_EQ(r->material(), own);  // still its own: no second copy

    auto all = r->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], own);
    // Slot 1 was still shared, so materials() copies it, while slot 0 keeps the copy it had.
    EXPECT_NE(all[1], sad);
    all[1]->SetColor(Color::Red());
    EXPECT_EQ(sad->color(), Color::White());
}

TEST_F(RendererTest, AnEmptySlotHasNoMaterialToCopy) {
    auto* go = GameObject::Create("Empty");
    go->AddComponent<MeshFilter>(Mesh::Primitive(PrimitiveType::Box));
    auto* r = go->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->material(), nullptr);
    r->SetSharedMaterials({nullptr, Material::Create("Unlit")});
    // A filled second slot does not stand in for the empty first one.
    EXPECT_EQ(r->material(), nullptr);
    EXPECT_EQ(r->materials()[0], nullptr);
}
