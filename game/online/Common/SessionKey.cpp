/*
 * Builds session keys from a region, a lasting installation identifier and fresh random digits,
 * and checks keys typed by players. The identifier comes from the profile when one is open and
 * otherwise from a process-wide copy, which is written to the profile on a later call if that
 * holds no valid one.
 */
#include "game/online/Common/SessionKey.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Wire.h"
#include "engine/services/Sha256.h"
#include "game/core/Core/PersistenceController.h"

namespace Common {
namespace {

std::string& Held() {
    static std::string id;
    return id;
}

bool IsInstallationId(std::string_view text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(),
                                           [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

std::string NewInstallationId() {
    std::string id = Engine::Services::RandomHex(4);
    // IsInstallationId accepts upper-case digits only, so an identifier left with a lower-case
    // letter would be refused on the next read and replaced, changing this installation's keys.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

}  // namespace

std::string SessionKey::InstallationId() {
    Engine::PreferenceStore* store = Core::PersistenceController::Preferences();
    if (!store) {
        if (!IsInstallationId(Held())) Held() = NewInstallationId();
        return Held();
    }
    std::string kept = store->GetString(INSTALLATION_ENTRY, "");
    // A valid stored identifier wins over one held in memory.
    if (IsInstallationId(kept)) return kept;
    if (!kept.empty())
        Engine::Log::Warning("SessionKey: the installation identifier in the profile does not read; a new one is made");
    // One made before the profile opened is this installation's: keep it.
    std::string id = IsInstallationId(Held()) ? Held() : NewInstallationId();
    store->SetString(INSTALLATION_ENTRY, id);
    const Engine::Status saved = store->Save();
    if (!saved.IsOk()) Engine::Log::Warning("SessionKey: the installation identifier was not saved: " + saved.Error());
    Held() = id;
    return id;
}

std::string SessionKey::GetKey(std::string_view region) {
    // A fresh source per key, as the digits of two keys must not follow one from the other.
    Engine::Random random;
    const int first = random.Range(0, 9);
    const int second = random.Range(0, 9);
    const int third = random.Range(0, 9);
    // For region "eu", identifier 1A2B3C4D and draws 4, 0 and 7 the key is "eu-1A2B3C4D-407".
    return Engine::Format("{0}-{1}-{2}{3}{4}", region, InstallationId(), first, second, third);
}

// Without a hyphen, find gives npos and the whole text counts as the region: "eu" yields "eu".
std::string SessionKey::GetRegion(std::string_view key) { return std::string(key.substr(0, key.find('-'))); }

bool SessionKey::IsUsable(std::string_view key) {
    if (key.size() > MAX_KEY_LENGTH || !Engine::Wire::IsValidSessionName(key)) return false;
    std::string region = GetRegion(key);
    // Only this copy is lower-cased, so "EU-room" is checked as "eu" while the key itself keeps
    // its case.
    for (char& c : region) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return region.empty() || Engine::Wire::IsValidRegion(region);
}

void SessionKey::ResetForTests() { Held().clear(); }

}  // namespace Common
