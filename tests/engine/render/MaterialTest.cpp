// Materials: named properties read back as set, shader defaults for the rest, copies that
// change alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tests/support/LogRecorder.h"

using Engine::Color;
using Engine::Material;

// Exercises Material's stored state without drawing anything. A value that was set is read back
// from the material, and one that was not comes from its shader. Each real edit moves the version
// on, while setting an equal value again leaves it, so a version that has not changed means there
// is nothing new to upload. A clone takes over the values and the shader, then goes its own way,
// and an unknown shader name falls back to Lit with an error logged.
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
    // Never set here, but declared by the shader, which is enough; _Fill below is neither set nor
    // declared by this shader.
    EXPECT_TRUE(sheet->HasProperty("_Rows"));
    EXPECT_FALSE(sheet->HasProperty("_Fill"));

    sheet->SetFloat("_Frame", 2.6f);
    EXPECT_EQ(sheet->GetInt("_Frame"), 3);  // rounds to the nearest

    auto lit = Material::Create("Standard");
    // The name asked for need not be the shader's own: "Standard" resolves to Lit.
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
    // Null counts as an edit here because the property had not been set before; setting null a
    // second time would not.
    m->SetTexture("_MainTex", nullptr);
    seen.push_back(m->version());
    // Only neighbours are compared, so each edit must differ from the state just before it.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;
}

TEST(Material, SettingWhatIsAlreadyThereKeepsTheVersion) {
    // Per-frame code sets the same values again and again; only a real change may make the
    // renderer upload the material anew.
    const std::pair<const char*, std::function<void(Material&)>> sets[] = {
        {"color", [](Material& m) { m.SetColor("_Color", Color::Red()); }},
        {"float", [](Material& m) { m.SetFloat("_Fill", 0.5f); }},
        {"int", [](Material& m) { m.SetInt("_Frame", 3); }},
        {"texture", [](Material& m) { m.SetTexture("_MainTex", nullptr); }},
        {"keyword", [](Material& m) { m.EnableKeyword("_EMISSION"); }},
        {"blend", [](Material& m) { m.SetBlendMode(Engine::BlendMode::Transparent); }},
        {"two sides", [](Material& m) { m.SetDoubleSided(true); }},
    };
    // Each setter gets a fresh material and runs twice: the first call must change the version,
    // the second must not.
    for (const auto& [name, set] : sets) {
        SCOPED_TRACE(name);
        auto m = Material::Create("Lit");
        const uint64_t fresh = m->version();
        set(*m);
        const uint64_t setOnce = m->version();
        EXPECT_NE(setOnce, fresh);
        set(*m);
        EXPECT_EQ(m->version(), setOnce);
    }
    // The other half of the rule: a property already stored still changes the version when its
    // value differs, so comparing names alone would not do.
    auto m = Material::Create("Lit");
    m->SetFloat("_Fill", 0.5f);
    const uint64_t half = m->version();
    m->SetFloat("_Fill", 0.75f);
    EXPECT_NE(m->version(), half);
    EXPECT_EQ(m->GetFloat("_Fill"), 0.75f);
    m->SetColor("_Color", Color::Red());
    const uint64_t red = m->version();
    m->SetColor("_Color", Color::Blue());
    EXPECT_NE(m->version(), red);
    EXPECT_EQ(m->GetColor("_Color"), Color::Blue());
}

TEST(Material, CloneCopiesEverythingAndThenChangesAlone) {
    auto original = Material::Create("Fill");
    // Differs from the Fill shader's default of 1, so a clone that lost the value would be
    // noticed.
    original->SetFloat("_Fill", 0.25f);
    original->EnableKeyword("_EMISSION");
    original->SetBlendMode(Engine::BlendMode::Transparent);
    auto copy = original->Clone();
    EXPECT_EQ(copy->GetFloat("_Fill"), 0.25f);
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(copy->blendMode(), Engine::BlendMode::Transparent);
    // The addresses are compared: both materials refer to the same shader object, not to two equal
    // ones.
    EXPECT_EQ(&copy->shader(), &original->shader());

    // The edits are made to the copy and the original is checked, which would catch values shared
    // between the two.
    copy->SetFloat("_Fill", 0.9f);
    copy->DisableKeyword("_EMISSION");
    EXPECT_EQ(original->GetFloat("_Fill"), 0.25f);
    EXPECT_TRUE(original->IsKeywordEnabled("_EMISSION"));
}

TEST(Material, AnUnknownShaderIsReportedAndDrawsLit) {
    // Set up before Create, so that it is there when the error is logged.
    Testing::LogRecorder log;
    auto m = Material::Create("Toon");
    const auto errors = log.Only(Engine::LogLevel::Error);
    EXPECT_EQ(m->shader().name(), "Lit");
    // An assertion and not an expectation, since the next line reads errors[0] and must not run on
    // an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Toon"), std::string::npos);
}
