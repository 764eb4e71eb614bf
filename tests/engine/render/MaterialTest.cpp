// Materials: named properties read back as set, shader defaults for the rest, copies that
// change alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/support/LogRecorder.h"

using Engine::Color;
using Engine::Material;

TEST(Material, PropertiesReadBackAsSetAndDefaultsComeFromTheShader) {
    auto sheet = Material::Create("SpriteSheet");
    // Unset: the shader's defaults.
    EXPECT_EQ(sheet->GetInt("_Frame"), 0);
    EXPECT_EQ(sheet->GetInt("_Columns"), 1);
    EXPECT_EQ(sheet->color(), Color::White());
    EXPECT_EQ(sheet->mainTexture(), nullptr);
    EXPECT_EQ(Material::Create("Fill")->GetFloat("_Fill"), 1.0f);

    auto texture = Engine::Texture::FromPixels(1, 1, {1, 2, 3, 4});
    sheet->SetInt("_Frame", 7);
    sheet->SetColor("_Color", Color(0.1f, 0.2f, 0.3f, 0.4f));
    sheet->SetTexture("_MainTex", texture);
    sheet->SetFloat("_Speed", 2.5f);  // a name the shader does not know is kept all the same
    EXPECT_EQ(sheet->GetInt("_Frame"), 7);
    EXPECT_EQ(sheet->GetFloat("_Frame"), 7.0f);  // ints and floats share one value
    EXPECT_EQ(sheet->color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(sheet->mainTexture(), texture);
    EXPECT_EQ(sheet->GetFloat("_Speed"), 2.5f);
    EXPECT_TRUE(sheet->HasProperty("_Speed"));
    EXPECT_TRUE(sheet->HasProperty("_Rows"));
    EXPECT_FALSE(sheet->HasProperty("_Fill"));

    sheet->SetFloat("_Frame", 2.6f);
    EXPECT_EQ(sheet->GetInt("_Frame"), 3);  // rounds to the nearest

    auto lit = Material::Create("Standard");
    EXPECT_EQ(lit->shader().name(), "Lit");
    EXPECT_FALSE(lit->IsKeywordEnabled("_EMISSION"));
    lit->EnableKeyword("_EMISSION");
    lit->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(lit->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(lit->GetColor("_EmissionColor"), Color(0.5f, 0.5f, 0.5f, 1));
    lit->DisableKeyword("_EMISSION");
    EXPECT_FALSE(lit->IsKeywordEnabled("_EMISSION"));
}

TEST(Material, EveryEditChangesTheVersion) {
    auto m = Material::Create("Lit");
    std::vector<uint64_t> seen{m->version()};
    m->SetColor(Color::Red());
    seen.push_back(m->version());
    m->SetFloat("_Fill", 0.5f);
    seen.push_back(m->version());
    m->EnableKeyword("_EMISSION");
    seen.push_back(m->version());
    m->SetTexture("_MainTex", nullptr);
    seen.push_back(m->version());
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
}

TEST(Material, CloneCopiesEverythingAndThenChangesAlone) {
    auto original = Material::Create("Fill");
    original->SetFloat("_Fill", 0.25f);
    original->EnableKeyword("_EMISSION");
    original->SetBlendMode(Engine::BlendMode::Transparent);
    auto copy = original->Clone();
    EXPECT_EQ(copy->GetFloat("_Fill"), 0.25f);
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy->blendMode(), Engine::BlendMode::Transparent);
    EXPECT_EQ(&copy->shader(), &original->shader());

    copy->SetFloat("_Fill", 0.9f);
    copy->DisableKeyword("_EMISSION");
    EXPECT_EQ(original->GetFloat("_Fill"), 0.25f);
    EXPECT_TRUE(original->IsKeywordEnabled("_EMISSION"));
}

TEST(Material, AnUnknownShaderIsReportedAndDrawsLit) {
    Testing::LogRecorder log;
    auto m = Material::Create("Toon");
    const auto errors = log.Only(Engine::LogLevel::Error);
    EXPECT_EQ(m->shader().name(), "Lit");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Toon"), std::string::npos);
}
