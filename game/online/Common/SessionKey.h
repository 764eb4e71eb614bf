// The private session key: the text a player shares so that friends join the same session, and
// the region read back from it.
//
// A key is "<region>-<installation>-<ddd>": the region code it was made for, an identifier of this
// installation, and three digits each from 0 to 8. Other players only compare keys as text, and
// the region part fixes where the session is opened and joined.
#pragma once

#include <string>
#include <string_view>

namespace Common {

class SessionKey {
public:
    SessionKey() = delete;

    // The longest key a player may type: a session name of the service.
    static constexpr size_t MAX_KEY_LENGTH = 64;
    // Where the installation's identifier is kept in the profile.
    static constexpr const char* INSTALLATION_ENTRY = "SessionKeyInstallation";

    // A new key for `region` (a code such as "eu"); every call draws new digits.
    static std::string GetKey(std::string_view region);
    // Everything before the first hyphen; empty for an empty key or one that begins with a hyphen.
    static std::string GetRegion(std::string_view key);
    // A typed key that may be used as a session name and whose region part (lower-cased) may be
    // looked up: 1 to MAX_KEY_LENGTH printable characters, the region part empty or a region code.
    static bool IsUsable(std::string_view key);

    // This installation's part of every key: eight upper-case hexadecimal digits, no hyphen. Random
    // (never a device or account identifier), made once and kept in the profile; without a profile
    // it lasts for the process.
    static std::string InstallationId();

    static void ResetForTests();
};

}  // namespace Common
